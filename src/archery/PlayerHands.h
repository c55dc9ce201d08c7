// First-person hands that trail a follow point and turn lazily toward a target.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class PlayerHands : public Behaviour {
    BB_COMPONENT(PlayerHands, Behaviour)
  public:
    /// The point the hands face.
    Ref<Transform> Target;
    /// The point the hands follow.
    Ref<GameObject> Position;
    /// Turning rate toward Target, per second.
    float RotationalDamp = 0.6f;
    /// Smoothing state of the follow.
    Vec3 velocity{0};

    void Update() override;
};

}  // namespace bb
