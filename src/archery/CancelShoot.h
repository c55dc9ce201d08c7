// The cancel-shot button: restarts its appear animation when shown; a held finger slides onto it.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

/// Its button's click cancels through a scene binding; sliding the finger that holds the aim
/// button onto it cancels too (touches only).
class CancelShoot : public Behaviour {
    BB_COMPONENT(CancelShoot, Behaviour)
  public:
    Ref<GameObject> AimBtn;  // for the scene; the aim button is found by its tag

    void OnEnable() override;
    void Update() override;
};

}  // namespace bb
