// Character joints: the component's fields and registration, and the constraint the world
// makes from them.
#include "platform/physics/CharacterJoint.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/GameObject.h"

namespace bb {

// Ties a body to another one, or to a fixed place in the world, by a Bullet constraint with locked
// position and limited angles. The component only adds and removes itself; TryCreateJoint makes
// the constraint and leaves it unmade while a needed body is not in the world. DestroyJoint takes
// it apart and marks joints as pending again. Both bodies list the joint, so making and destroying
// must keep those lists in step.
BB_REFLECT(CharacterJoint) {
    r.Field("connectedBody", &CharacterJoint::connectedBody);
    r.Field("anchor", &CharacterJoint::anchor);
    r.Field("axis", &CharacterJoint::axis);
    r.Field("swingAxis", &CharacterJoint::swingAxis);
    r.Field("lowTwistLimit", &CharacterJoint::lowTwistLimit);
    r.Field("highTwistLimit", &CharacterJoint::highTwistLimit);
    r.Field("swing1Limit", &CharacterJoint::swing1Limit);
    r.Field("swing2Limit", &CharacterJoint::swing2Limit);
    r.Field("enableCollision", &CharacterJoint::enableCollision);
}

void CharacterJoint::OnEnable() {
    if (GetGameObject().IsLive())
        physics::CurrentWorld().AddJoint(*this);
}

void CharacterJoint::OnDisable() {
    if (auto* w = physics::CurrentWorldIfAny())
        w->RemoveJoint(*this);
}

void CharacterJoint::OnDestroy() {
    OnDisable();
}

bool CharacterJoint::IsConnected() const {
    auto* w = physics::CurrentWorldIfAny();
    if (!w || !node_)
        return false;
    // Pending world work is done before the answer, and node_ is read afresh after it.
    w->Flush();
    return node_ && node_->constraint != nullptr;
}

}  // namespace bb

namespace bb::physics {

void WorldImpl::TryCreateJoint(JointNode& j) {
    CharacterJoint& cj = *j.joint;
    Rigidbody* own = cj.GetComponent<Rigidbody>();
    BodyNode* a = own ? own->node_ : nullptr;
    if (!a || !a->inWorld)
        return;
    BodyNode* other = nullptr;
    if (Rigidbody* rb = cj.connectedBody.Get()) {
        other = rb->node_;
        if (!other || !other->inWorld || other == a)
            return;
    } else if (j.hadConnected) {
        return;  // its partner is gone; it does not turn into a world joint
    }
    const Transform& t = cj.GetTransform();
    const Quat r = t.Rotation();
    Vec3 x = Math::Normalized(r * cj.axis);
    if (x == Vec3(0))
        x = r * Math::Right;
    Vec3 y = r * cj.swingAxis;
    // Takes the part along x out of the swing axis, so the frame has right angles: axis (1, 0, 0)
    // with swingAxis (1, 1, 0) gives y (0, 1, 0). If nothing is left, world up is used, or world
    // right when x is itself close to vertical.
    y -= x * glm::dot(x, y);
    if (glm::length(y) < 1e-4f)
        y = std::fabs(x.y) < 0.9f ? Math::Up - x * x.y : Math::Right - x * x.x;
    y = glm::normalize(y);
    Vec3 z = glm::cross(x, y);
    // The matrix takes its values row by row, so x, y and z become its columns.
    btTransform frame(btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z),
                      ToBt(t.TransformPoint(cj.anchor)));
    // The same world frame is stored relative to each body, so the pose at creation is the zero
    // from which the limits count.
    btTransform inA = a->body->getWorldTransform().inverse() * frame;
    std::unique_ptr<btGeneric6DofSpring2Constraint> c;
    if (other) {
        btTransform inB = other->body->getWorldTransform().inverse() * frame;
        c = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *other->body, inA, inB);
    } else {
        c = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, inA);
    }
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    const float k = Math::Deg2Rad;
    // Sorted because Bullet treats a lower limit above the upper one as a free axis.
    float lowTwist = std::min(cj.lowTwistLimit, cj.highTwistLimit);
    float highTwist = std::max(cj.lowTwistLimit, cj.highTwistLimit);
    // The middle axis of the angle decomposition must stay within a quarter turn.
    float swing1 = std::clamp(std::fabs(cj.swing1Limit), 0.0f, 89.0f);
    float swing2 = std::clamp(std::fabs(cj.swing2Limit), 0.0f, 180.0f);
    c->setAngularLowerLimit(btVector3(lowTwist * k, -swing1 * k, -swing2 * k));
    c->setAngularUpperLimit(btVector3(highTwist * k, swing1 * k, swing2 * k));
    // Bullet's flag turns collisions between the two bodies off, hence the negation.
    world.addConstraint(c.get(), !cj.enableCollision);
    a->joints.push_back(&j);
    if (other)
        other->joints.push_back(&j);
    j.a = a;
    j.b = other;
    j.hadConnected = other != nullptr;
    j.constraint = std::move(c);
    // A dynamic side swings from the other, which must then be where Bullet sees it.
    if (!a->applied.kinematic)
        UnparkPartners(*a);
    if (other && !other->applied.kinematic)
        UnparkPartners(*other);
}

void WorldImpl::DestroyJoint(JointNode& j) {
    if (!j.constraint)
        return;
    // The world holds a bare pointer to the constraint, so it is removed there before it is freed.
    world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    if (j.a)
        std::erase(j.a->joints, &j);
    if (j.b)
        std::erase(j.b->joints, &j);
    // hadConnected is kept, so a joint that had a partner does not come back tied to the world.
    j.a = j.b = nullptr;
    pendingJoints = true;
    dirty = true;
}

}  // namespace bb::physics
