// The player's health bar: the image's fill follows the player's health.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class HPBar : public Behaviour {
    BB_COMPONENT(HPBar, Behaviour)
  public:
    Ref<GameObject> Player;

    void Start() override;
    void Update() override;
};

}  // namespace bb
