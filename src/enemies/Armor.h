// One worn armour piece: the points it takes off every enemy arrow.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class Armor : public Behaviour {
    BB_COMPONENT(Armor, Behaviour)
  public:
    int Defense = 0;
};

}  // namespace bb
