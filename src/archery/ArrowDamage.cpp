// The damage an enemy arrow carries to the player, before the player's defence.
#include "archery/ArrowDamage.h"

namespace bb {

BB_REFLECT(ArrowDamage) {
    r.Field("Damage", &ArrowDamage::Damage);
}

}  // namespace bb
