// A walking capsule moved by sweeps (collide and slide), with steps and a slope limit.
#pragma once

#include <cstdint>

#include "platform/physics/Collider.h"

namespace bb {

/// Which sides of the capsule touched something during the last move (bit flags).
enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
inline CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
/// True when `flags` holds every bit of `wanted`.
inline bool HasFlags(CollisionFlags flags, CollisionFlags wanted) {
    return (flags & wanted) == wanted && wanted != CollisionFlags::None;
}

class CharacterController;

/// A touch during CharacterController::Move.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the touched collider's body, if any
    GameObject* gameObject = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    Vec3 moveDirection{0};
    float moveLength = 0;
};

/// Behaviours on the controller's object that also derive from this hear of its touches,
/// after each Move.
class ControllerHitReceiver {
  public:
    virtual ~ControllerHitReceiver() = default;
    virtual void OnControllerColliderHit(const ControllerColliderHit& hit) = 0;
};

/// Not a rigid body: it moves only when Move is called, and it is a kinematic capsule that
/// others collide with, trigger on and hit with casts. The capsule stays upright whatever the
/// object's rotation; `center` (from Collider) offsets it from the object's position. Colliders
/// on the controller's own object and its children do not block it.
class CharacterController : public Collider {
    BB_COMPONENT(CharacterController, Collider)
  public:
    float radius = 0.5f;
    float height = 2;
    float stepOffset = 0.3f;    // highest ledge it walks onto
    float slopeLimit = 45;      // steepest slope in degrees it walks up
    float skinWidth = 0.08f;    // the gap it keeps to what it touches
    float minMoveDistance = 0;  // shorter moves are skipped

    /// Moves by `motion` (world units, this call only), sliding along what it meets. A disabled
    /// controller, or one on an inactive object, stays where it is and returns None.
    CollisionFlags Move(const Vec3& motion);
    bool IsGrounded() const { return grounded_; }
    /// Distance covered by the last move divided by its time step.
    Vec3 Velocity() const { return velocity_; }
    CollisionFlags Flags() const { return flags_; }

    ColliderShape Shape() const override;
    /// A controller is never level geometry.
    void AppendStaticTriangles(std::vector<Vec3>&, std::vector<uint32_t>&) const override {}

  private:
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_{0};
    bool grounded_ = false;
};

}  // namespace bb
