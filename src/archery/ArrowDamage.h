// The damage an enemy arrow carries to the player, before the player's defence.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class ArrowDamage : public Behaviour {
    BB_COMPONENT(ArrowDamage, Behaviour)
  public:
    int Damage = 0;
};

}  // namespace bb
