// Queries against the current engine's physics world: rays, sphere casts, overlaps, layers.
#pragma once

#include <vector>

#include "platform/physics/Collision.h"

namespace bb {

/// Casts see transforms as they were at the last physics step or at the first query of the
/// frame, whichever came later; colliders added or removed since are seen at once. A cast that
/// starts inside a collider does not hit it. Directions need not be normalised. `layerMask` has
/// bit n set for layer n. Triggers are hit too unless `triggers` says Ignore.
class Physics {
  public:
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = 1e30f;

    /// The nearest hit along the ray, within maxDistance.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                        RaycastHit& hit, int layerMask = AllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                        int layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    /// Every collider along the ray (one hit each), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = Infinity,
                                              int layerMask = AllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);
    /// The first collider that a sphere moved along the ray touches; `distance` is how far the
    /// sphere's centre travelled.
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = AllLayers,
                           QueryTriggers triggers = QueryTriggers::Collide);
    /// Colliders that overlap the sphere.
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                                int layerMask = AllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);

    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// See PhysicsWorld::QuietTriggersWithin.
    static void QuietTriggersWithin(GameObject& root);
    static Vec3 Gravity();
    static void SetGravity(const Vec3& gravity);
};

}  // namespace bb
