// A ball joint with twist and swing limits between two rigid bodies, for ragdolls.
#pragma once

#include "platform/physics/Rigidbody.h"

namespace bb {

namespace physics {
struct JointNode;
struct WorldImpl;
}  // namespace physics

/// Joins the Rigidbody on its own object to `connectedBody` (or to a fixed point in the world
/// when none is set) at `anchor`. Limits are in degrees about the joint's axes, measured from
/// the poses the bodies had when the joint was made: twist about `axis`, swing 1 about
/// `swingAxis`, swing 2 about the axis normal to both. The joint is made as soon as both bodies
/// are in the world and undone when either leaves. The joined bodies do not collide with each
/// other unless `enableCollision` is set.
class CharacterJoint : public Behaviour {
    BB_COMPONENT(CharacterJoint, Behaviour)
  public:
    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0};  // in this object's local space
    Vec3 axis{1, 0, 0};
    Vec3 swingAxis{0, 1, 0};
    float lowTwistLimit = -20;
    float highTwistLimit = 70;
    float swing1Limit = 40;
    float swing2Limit = 40;
    bool enableCollision = false;

    /// True while the joint holds the bodies together in the world.
    bool IsConnected() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend struct physics::WorldImpl;
    physics::JointNode* node_ = nullptr;
};

}  // namespace bb
