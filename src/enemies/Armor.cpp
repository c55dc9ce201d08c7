// One worn armour piece: the points it takes off every enemy arrow.
#include "enemies/Armor.h"

namespace bb {

BB_REFLECT(Armor) {
    r.Field("Defense", &Armor::Defense);
}

}  // namespace bb
