// Makes every enemy of a level aggressive from the start.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class AgrEnemies : public Behaviour {
    BB_COMPONENT(AgrEnemies, Behaviour)
  public:
    void Start() override;
    void agrEnemies();
};

}  // namespace bb
