// Ray casts, sphere casts and overlap tests against the current engine's physics world.
#include "platform/physics/Physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <unordered_set>

#include "platform/physics/PhysicsInternal.h"

namespace bb {
namespace physics {
namespace {

// The longest cast, in world units. Clamping to it lets callers pass an infinite distance: the end
// point stays finite, where infinity times a zero direction component would give NaN.
constexpr float kMaxCast = 1e4f;
constexpr float kStartInside = 1e-6f;

// Applied twice in each query: MayAccept discards whole objects before their shapes are tested,
// then Accepts judges the single collider that was hit.
struct QueryFilter {
    int mask;
    QueryTriggers triggers;
    bool Accepts(const ColliderNode* n) const {
        if (!n || !n->collider)
            return false;
        // One bit per layer: mask 5 (binary 101) passes layers 0 and 2. The shift needs a layer
        // from 0 to 31.
        if (((static_cast<uint32_t>(mask) >> n->Layer()) & 1u) == 0)
            return false;
        return !(n->trigger && triggers == QueryTriggers::Ignore);
    }
    /// False when no collider of the object can pass, so that its shapes need no testing.
    bool MayAccept(const btBroadphaseProxy* proxy) const {
        const PhysObject* po =
            ObjectOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!po)
            return false;
        if (!po->compound)
            return Accepts(po->Child(0));
        // The children of a compound may differ in layer and trigger flag, so one that passes is
        // enough here. The hits must still be checked child by child.
        return std::any_of(po->children.begin(), po->children.end(),
                           [this](const ColliderNode* n) { return Accepts(n); });
    }
};

ColliderNode* NodeOf(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    PhysObject* po = ObjectOf(o);
    if (!po)
        return nullptr;
    // For a compound, Bullet reports the child's index in the triangle index field. For a single
    // shape that field can be a real triangle number, so it is ignored and child 0 is taken.
    return po->Child(po->compound && info ? info->m_triangleIndex : 0);
}

// `fraction` runs from 0 at the cast's start to 1 at its end, and `normal` is in world space.
struct RayHit {
    float fraction;
    ColliderNode* node;
    btVector3 normal;
};

class RayCollector : public btCollisionWorld::RayResultCallback {
  public:
    RayCollector(QueryFilter filter, bool all) : filter_(filter), all_(all) {
        // Triangles met from behind are passed through, so the winding of a mesh decides which
        // side a ray can hit.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayResultCallback::needsCollision(proxy) && filter_.MayAccept(proxy);
    }
    // The returned fraction tells Bullet how much of the ray still matters. Returning
    // m_closestHitFraction unchanged rejects a hit without shortening the ray.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        ColliderNode* n = NodeOf(r.m_collisionObject, r.m_localShapeInfo);
        if (!filter_.Accepts(n))
            return m_closestHitFraction;
        // A ray that starts inside a solid shape does not hit it.
        if (r.m_hitFraction <= kStartInside && n->shape->isConvex())
            return m_closestHitFraction;
        // Some shapes report the normal in the object's own frame; it is then turned into world
        // space by the object's rotation.
        btVector3 normal = normalInWorld ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        // When all hits are wanted the closest fraction is never lowered, so that nothing farther
        // along gets cut off. The hits come in no particular order.
        if (all_) {
            hits.push_back({r.m_hitFraction, n, normal});
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;
        }
        // Each nearer hit replaces the one before, so `hits` holds at most one entry in this mode.
        // On a tie the first reported stays.
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            hits.assign(1, {r.m_hitFraction, n, normal});
        }
        return m_closestHitFraction;
    }
    std::vector<RayHit> hits;

  private:
    QueryFilter filter_;
    bool all_;
};

class OverlapCollector : public btCollisionWorld::ContactResultCallback {
  public:
    OverlapCollector(const btCollisionObject* self, QueryFilter filter)
        : self_(self), filter_(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) && filter_.MayAccept(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // The probe may arrive on either side of the pair, so the other object and its child index
        // have to be picked by comparing with `self_`.
        const bool selfFirst = w0->getCollisionObject() == self_;
        const btCollisionObject* other =
            selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        PhysObject* po = ObjectOf(other);
        // Bullet can report points while there is still a gap between the shapes. A positive
        // distance is such a gap; exactly 0 counts as touching.
        if (!po || cp.getDistance() > 0)
            return 0;
        ColliderNode* n = po->Child(selfFirst ? index1 : index0);
        // One collider can produce several contact points, and is listed only once.
        if (filter_.Accepts(n) && std::find(found.begin(), found.end(), n) == found.end()) {
            found.push_back(n);
        }
        return 0;
    }
    std::vector<ColliderNode*> found;

  private:
    const btCollisionObject* self_;
    QueryFilter filter_;
};

/// A sphere cast's hits among what the filter passes, leaving out single colliders the sphere
/// starts inside (it passes out of those, and their penetration tests are the costly ones).
class QuerySweep : public SweepCollector {
  public:
    // `inside` is kept by reference, so the caller's list must outlive the sweep.
    QuerySweep(QueryFilter filter, const std::vector<ColliderNode*>& inside)
        : SweepCollector(nullptr), filter_(filter), inside_(inside) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!SweepCollector::needsCollision(proxy) || !filter_.MayAccept(proxy))
            return false;
        const PhysObject* po = ObjectOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        // A compound goes through even when the sphere starts inside one of its children, because
        // another child may still be hit. SphereCast drops the unwanted children afterwards.
        return po->compound ||
               std::find(inside_.begin(), inside_.end(), po->Child(0)) == inside_.end();
    }

  private:
    QueryFilter filter_;
    const std::vector<ColliderNode*>& inside_;
};

std::vector<ColliderNode*> Overlaps(WorldImpl& w, const Vec3& center, float radius,
                                    QueryFilter filter) {
    // A zero or negative radius is raised to a tiny sphere, so the test still acts much like a
    // point.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world, so it needs no removal and cannot turn up in other
    // queries.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(Pose(center, Quat(1, 0, 0, 0)));
    OverlapCollector cb(&probe, filter);
    // The flag sits on the world's shared dispatcher, so it is on for this one test only and must
    // be off again before anything else uses the dispatcher.
    w.dispatcher.overlapQuery = true;
    w.world.contactTest(&probe, cb);
    w.dispatcher.overlapQuery = false;
    // The explicit move is needed because a member of a local object would otherwise be copied on
    // return.
    return std::move(cb.found);
}

// Expects a node whose collider is set, which QueryFilter::Accepts has established for every hit
// passed here. Without an owner or a body, `rigidbody` is null and `transform` is the collider's
// own.
void Fill(RaycastHit& hit, ColliderNode& n, const btVector3& point, const btVector3& normal,
          float distance) {
    hit.collider = n.collider;
    BodyNode* body = n.owner ? n.owner->body : nullptr;
    hit.rigidbody = body ? body->rb : nullptr;
    hit.gameObject = &n.collider->GetGameObject();
    hit.transform = hit.rigidbody ? &hit.rigidbody->GetTransform() : &n.collider->GetTransform();
    hit.point = ToVec(point);
    // A zero normal cannot be normalized without dividing by zero, so it is passed on as zero.
    hit.normal = normal.length2() > 0 ? ToVec(normal.normalized()) : Vec3(0);
    hit.distance = distance;
}

/// Shared set-up of a cast: the world, the unit direction and the clamped length.
WorldImpl* BeginCast(const Vec3& direction, float maxDistance, Vec3& dir, float& length) {
    WorldImpl* w = CurrentWorldIfAny();
    float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    // On this path `dir` and `length` are left untouched.
    if (!w || !(len > 1e-8f) || !(maxDistance > 0))
        return nullptr;
    dir = direction / len;
    length = std::min(maxDistance, kMaxCast);
    // Must come before any test against the world. A cast refused above does not pay for it.
    w->SyncIfStale();
    return w;
}

// `length`, `from` and `to` are set only when the cast is really made, so callers should read them
// only if there are hits.
std::vector<RayHit> CastRay(const Vec3& origin, const Vec3& direction, float maxDistance,
                            QueryFilter filter, bool all, float& length, Vec3& from, Vec3& to) {
    Vec3 dir;
    WorldImpl* w = BeginCast(direction, maxDistance, dir, length);
    if (!w)
        return {};
    from = origin;
    to = origin + dir * length;
    RayCollector cb(filter, all);
    w->world.rayTest(ToBt(from), ToBt(to), cb);
    return std::move(cb.hits);
}

}  // namespace
}  // namespace physics

using namespace physics;

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask, QueryTriggers triggers) {
    float length = 0;
    Vec3 from, to;
    auto hits =
        CastRay(origin, direction, maxDistance, {layerMask, triggers}, false, length, from, to);
    if (hits.empty())
        return false;
    const RayHit& h = hits[0];
    // The fraction gives both the point and the distance: 0.25 of a 20 unit cast is 5 units from
    // the origin. `hit` stays unchanged when nothing is met.
    Fill(hit, *h.node, ToBt(Math::Lerp(from, to, h.fraction)), h.normal, h.fraction * length);
    return true;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggers triggers) {
    float length = 0;
    Vec3 from, to;
    auto hits =
        CastRay(origin, direction, maxDistance, {layerMask, triggers}, true, length, from, to);
    // Sorting has to come before the duplicates are dropped, so that the entry kept for each
    // collider is its nearest: a mesh crossed at 0.2 and 0.6 is reported once, at 0.2.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RayHit& a, const RayHit& b) { return a.fraction < b.fraction; });
    std::vector<RaycastHit> out;
    std::unordered_set<const ColliderNode*> seen;
    for (const RayHit& h : hits) {
        if (!seen.insert(h.node).second)
            continue;  // a mesh reports every triangle crossed
        RaycastHit r;
        Fill(r, *h.node, ToBt(Math::Lerp(from, to, h.fraction)), h.normal, h.fraction * length);
        out.push_back(r);
    }
    return out;
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggers triggers) {
    Vec3 dir;
    float length = 0;
    WorldImpl* w = BeginCast(direction, maxDistance, dir, length);
    if (!w)
        return false;
    QueryFilter filter{layerMask, triggers};
    // Like a ray, the sphere passes out of what it starts in.
    std::vector<ColliderNode*> inside = Overlaps(*w, origin, radius, filter);
    // Raised in the same way as in Overlaps, so the sweep and the starting test use the same
    // sphere.
    btSphereShape sphere(std::max(radius, 1e-4f));
    QuerySweep cb(filter, inside);
    w->world.convexSweepTest(&sphere, Pose(origin, Quat(1, 0, 0, 0)),
                             Pose(origin + dir * length, Quat(1, 0, 0, 0)), cb, 0);
    // The first hit that passes both checks is returned, so this relies on Sorted giving the
    // nearest first.
    for (const SweepHit& h : cb.Sorted()) {
        // QuerySweep only judged whole objects, so a compound can still report a child that the
        // filter refuses.
        if (!filter.Accepts(h.node))
            continue;
        if (std::find(inside.begin(), inside.end(), h.node) != inside.end())
            continue;
        // The distance is how far the sphere's centre travelled, not how far the contact point
        // lies from the origin. A sphere of radius 0.5 cast straight at a wall 10 units away gives
        // about 9.5.
        Fill(hit, *h.node, h.point, h.normal, h.fraction * length);
        return true;
    }
    return false;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                              QueryTriggers triggers) {
    WorldImpl* w = CurrentWorldIfAny();
    if (!w)
        return {};
    // Overlaps does not sync by itself, and this path does not go through BeginCast, which does it
    // for the casts.
    w->SyncIfStale();
    std::vector<Collider*> out;
    for (ColliderNode* n : Overlaps(*w, center, radius, {layerMask, triggers})) {
        out.push_back(n->collider);
    }
    return out;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsWorld::Of(Engine::Current()).IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Reading needs neither an engine nor a world: without them no pair of layers is ignored. The
    // setters, in contrast, use Engine::Current() without asking whether there is one.
    PhysicsWorld* w = Engine::HasCurrent() ? PhysicsWorld::Find(Engine::Current()) : nullptr;
    return w && w->GetIgnoreLayerCollision(a, b);
}

void Physics::QuietTriggersWithin(GameObject& root) {
    PhysicsWorld::Of(Engine::Current()).QuietTriggersWithin(root);
}

Vec3 Physics::Gravity() {
    PhysicsWorld* w = Engine::HasCurrent() ? PhysicsWorld::Find(Engine::Current()) : nullptr;
    // The fallback applies only while no world exists; after that the world's own value is
    // returned.
    return w ? w->Gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& gravity) {
    PhysicsWorld::Of(Engine::Current()).SetGravity(gravity);
}

}  // namespace bb
