// While the player aims, tells the enderman under the view that it is being looked at.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class PlayerAimRay : public Behaviour {
    BB_COMPONENT(PlayerAimRay, Behaviour)
  public:
    int IgnoreRaycast = 0;  // layer mask of what the ray passes through
    float Range = 40;
    Ref<GameObject> Ray;
    Ref<GameObject> Enderman;

    void Update() override;

  private:
    static void SetLooked(GameObject& enderman, bool looked);
};

}  // namespace bb
