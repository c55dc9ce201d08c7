// A comparison label's colours and arrow, as the scene tunes them.
#include "economy/CompareNumbres.h"

namespace bb {

BB_REFLECT(CompareNumbres) {
    r.Field("ColorGreen", &CompareNumbres::ColorGreen);
    r.Field("ColorRed", &CompareNumbres::ColorRed);
    r.Field("Arrow", &CompareNumbres::Arrow);
}

}  // namespace bb
