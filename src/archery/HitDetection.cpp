// Marks a creature's hit-zone collider and leads from it to the creature's body.
#include "archery/HitDetection.h"

namespace bb {

BB_REFLECT(HitDetection) {
    r.Field("Enemy", &HitDetection::Enemy);
}

}  // namespace bb
