// What contacts and queries report: the collision passed to OnCollisionEnter and a cast's hit.
#pragma once

#include "platform/core/Math.h"

namespace bb {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// The other side of a new contact, as seen by the object that receives the callback.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // its rigid body, if it is part of one
    GameObject* gameObject = nullptr;  // the other collider's object
    Vec3 point{0};                     // a contact point in world space
    Vec3 normal{0};                    // points from the other collider towards the receiver
    Vec3 relativeVelocity{0};  // velocity of the other side minus the receiver's, at the point
};

/// Whether casts and overlap tests see trigger colliders.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;    // the body the collider belongs to, if any
    GameObject* gameObject = nullptr;  // the collider's object
    Transform* transform =
        nullptr;  // the body's transform when there is a body, else the collider's
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;  // along the cast direction, from the origin
};

}  // namespace bb
