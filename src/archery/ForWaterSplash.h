// Shows a splash where its object enters water.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class ForWaterSplash : public Behaviour {
    BB_COMPONENT(ForWaterSplash, Behaviour)
  public:
    Ref<GameObject> Splash;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace bb
