// Rigid body component: fields, registration, and the velocity and force operations.
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/GameObject.h"

namespace bb {

using physics::BodyNode;
using physics::ToBt;
using physics::ToVec;

// Exposes the body's fields to scene data and passes velocity, force and pose calls on to its
// Bullet body. Setters write the field and then call Node, which flushes the world and rebuilds
// the body if its settings changed. Each operation fetches the node anew and gets null when there
// is no world or the body is not in it; reads then fall back to zero or the transform, and pushes
// do nothing. Kinematic bodies also ignore velocities and forces.
BB_REFLECT(Rigidbody) {
    r.Field("mass", &Rigidbody::mass);
    r.Field("isKinematic", &Rigidbody::isKinematic);
    r.Field("useGravity", &Rigidbody::useGravity);
    r.Field("drag", &Rigidbody::drag);
    r.Field("angularDrag", &Rigidbody::angularDrag);
    r.Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
    r.Field("freezeRotationX", &Rigidbody::freezeRotationX);
    r.Field("freezeRotationY", &Rigidbody::freezeRotationY);
    r.Field("freezeRotationZ", &Rigidbody::freezeRotationZ);
    r.Field("detectCollisions", &Rigidbody::detectCollisions);
    r.Field("continuous", &Rigidbody::continuous);
    r.Op("SetKinematic", &Rigidbody::SetKinematic);
    r.Op("SetUseGravity", &Rigidbody::SetUseGravity);
    r.Op("Sleep", &Rigidbody::Sleep);
    r.Op("WakeUp", &Rigidbody::WakeUp);
}

void Rigidbody::OnEnable() {
    if (GetGameObject().IsLive())
        physics::CurrentWorld().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Looks only for an existing world, so that disabling during shutdown does not make a new one.
    if (auto* w = physics::CurrentWorldIfAny())
        w->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    // Harmless after an earlier OnDisable, because RemoveBody passes over a body without a node.
    OnDisable();
}

BodyNode* Rigidbody::Node() const {
    auto* w = physics::CurrentWorldIfAny();
    return w ? w->Ready(*this) : nullptr;
}

Vec3 Rigidbody::Velocity() const {
    BodyNode* b = Node();
    return b ? ToVec(b->body->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    BodyNode* b = Node();
    if (!b || b->applied.kinematic)
        return;
    b->body->setLinearVelocity(ToBt(velocity));
    b->body->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
    BodyNode* b = Node();
    return b ? ToVec(b->body->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
    BodyNode* b = Node();
    if (!b || b->applied.kinematic)
        return;
    // Bullet stores the given spin as it is, so the per-axis factor is applied here: a factor of
    // (1, 0, 1) turns (2, 3, 4) into (2, 0, 4).
    b->body->setAngularVelocity(ToBt(velocity) * b->body->getAngularFactor());
    b->body->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    BodyNode* b = Node();
    if (!b || b->applied.kinematic)
        return;
    btRigidBody& body = *b->body;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides force by mass, so multiplying first cancels it: 3 on a mass of 2
            // becomes a force of 6 and again an acceleration of 3.
            body.applyCentralForce(f * b->applied.mass);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + f);
            break;
    }
    // Wakes the body, as Bullet does not move a sleeping one.
    body.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    BodyNode* b = Node();
    if (!b || b->applied.kinematic)
        return;
    btRigidBody& body = *b->body;
    const btVector3 t = ToBt(torque);
    const float dt = Engine::Current().Time().fixedDeltaTime;
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:  // one step's worth of angular acceleration
            // Set directly on the spin, so inertia plays no part: 10 over a step of 0.02 adds 0.2
            // radians per second at once.
            body.setAngularVelocity(body.getAngularVelocity() + t * dt * body.getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
    }
    body.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    BodyNode* b = Node();
    if (!b || b->applied.kinematic)
        return;
    btRigidBody& body = *b->body;
    // The lever arm, in world axes. A push at the centre of mass has a zero arm and adds no spin.
    const btVector3 rel = ToBt(position) - body.getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    const float m = b->applied.mass;
    switch (mode) {
        case ForceMode::Force:
            body.applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            body.applyForce(f * m, rel);
            break;
        case ForceMode::Impulse:
            body.applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            // The mass cancels for the straight motion only; the spin gained still depends on the
            // body's inertia.
            body.applyImpulse(f * m, rel);
            break;
    }
    body.activate(true);
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    // Called for its side effect: the changed field is applied now instead of at the next step.
    // The other setters do the same.
    Node();
}

void Rigidbody::SetUseGravity(bool gravity) {
    useGravity = gravity;
    Node();
}

void Rigidbody::SetDetectCollisions(bool detect) {
    detectCollisions = detect;
    Node();
}

void Rigidbody::SetMass(float newMass) {
    mass = newMass;
    Node();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotationX = freezeRotationY = freezeRotationZ = freeze;
    Node();
}

void Rigidbody::MovePosition(const Vec3& position) {
    BodyNode* b = Node();
    if (b && b->applied.kinematic) {
        // Only notes the target, so a second call before it is used replaces the first. Other
        // bodies move at once, transform first and then the Bullet body.
        b->movePos = true;
        b->targetP = position;
        return;
    }
    GetTransform().SetPosition(position);
    if (b)
        physics::CurrentWorld().Teleport(*b);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    BodyNode* b = Node();
    if (b && b->applied.kinematic) {
        b->moveRot = true;
        b->targetR = glm::normalize(rotation);
        return;
    }
    GetTransform().SetRotation(rotation);
    if (b)
        physics::CurrentWorld().Teleport(*b);
}

void Rigidbody::Sleep() {
    BodyNode* b = Node();
    if (b && !b->applied.kinematic)
        b->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    BodyNode* b = Node();
    if (b && !b->applied.kinematic)
        b->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    BodyNode* b = Node();
    // False for a kinematic body and for one outside the world, so false does not mean that it is
    // moving.
    return b && !b->applied.kinematic && !b->body->isActive();
}

Vec3 Rigidbody::WorldCenterOfMass() const {
    BodyNode* b = Node();
    return b ? ToVec(b->body->getCenterOfMassPosition()) : GetTransform().Position();
}

}  // namespace bb
