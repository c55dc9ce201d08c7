// Rigid bodies: mass, gravity, velocity and forces of an object moved by the physics world.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace bb {

namespace physics {
struct BodyNode;
struct WorldImpl;
}  // namespace physics

enum class ForceMode {
    Force,           // newtons, spread over the next step (mass matters)
    Impulse,         // an instant kick (mass matters)
    VelocityChange,  // an instant kick that ignores mass
    Acceleration,    // spread over the next step, ignoring mass
};

/// Puts its object under physics. A dynamic body writes its pose to the transform after each
/// step; a kinematic one follows the transform. Setting the transform of a dynamic body moves
/// (teleports) it. Colliders on this object and on child objects without a body of their own
/// make up its shape. Disabling the component, or hiding its object, takes the body out of the
/// world; the fields below may also be written directly and are picked up before the next step.
class Rigidbody : public Behaviour {
    BB_COMPONENT(Rigidbody, Behaviour)
  public:
    float mass = 1;
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0;  // linear damping per second
    float angularDrag = 0.05f;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
    bool detectCollisions = true;  // false: no contacts and no cast hits, but it still moves
    bool continuous = false;       // swept tests each step, for small fast bodies (a kinematic one
                                   // is swept along the path its transform moved)
    float maxAngularVelocity = 0;  // radians per second a step starts with at most; 0: no limit

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    /// Radians per second about each world axis.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity);
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& position,
                            ForceMode mode = ForceMode::Force);

    bool IsKinematic() const { return isKinematic; }
    /// Switching to dynamic starts from rest.
    void SetKinematic(bool kinematic);
    void SetUseGravity(bool gravity);
    void SetDetectCollisions(bool detect);
    void SetMass(float newMass);
    void SetFreezeRotation(bool freeze);

    /// Kinematic: moves there during the next step, pushing what it meets. Dynamic: moves now.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    /// Where the body's centre of mass is, in world space.
    Vec3 WorldCenterOfMass() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend struct physics::WorldImpl;
    physics::BodyNode* Node() const;
    physics::BodyNode* node_ = nullptr;
};

}  // namespace bb
