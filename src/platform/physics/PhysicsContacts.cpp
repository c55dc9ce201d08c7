// Contacts: which collider pairs touch each step, swept tests for fast bodies, and the
// enter/exit callbacks delivered to the behaviours of both objects.
#include <algorithm>

#include "platform/physics/PhysicsInternal.h"

namespace bb::physics {
namespace {

// A new trigger pair must overlap; a new collision may start within this gap (Bullet keeps
// resting contacts a hair apart). A known pair lasts while its points stay this close.
constexpr float kTriggerEnter = 0.0f;
constexpr float kCollisionEnter = 0.005f;
// Wider than both enter limits, so a pair whose distance jitters does not end and begin again. A
// collision that starts at 0.004 is kept alive at 0.019 and ends after a step in which no point is
// nearer than 0.02.
constexpr float kKeep = 0.02f;
// A swept solid counts once the motion would push this far into it (as Bullet's own sweep).
constexpr float kAllowedPenetration = 0.01f;

// Walks up the parents because a destroy request on an ancestor takes this object with it.
bool Dying(const GameObject& go) {
    for (const Transform* t = &go.GetTransform(); t; t = t->Parent()) {
        if (t->GetGameObject().DestroyRequested())
            return true;
    }
    return false;
}

// Appends without clearing, so that Receivers can gather two objects into one list.
void AddBehaviours(GameObject& go, std::vector<Ref<Behaviour>>& out) {
    for (const auto& c : go.Components()) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get()))
            out.emplace_back(b);
    }
}

/// The behaviours told of a contact of `c`: those on its object and, for a part of a body
/// on another object, those on the body's object.
void Receivers(Collider& c, Rigidbody* body, std::vector<Ref<Behaviour>>& out) {
    out.clear();
    AddBehaviours(c.GetGameObject(), out);
    // When the collider sits on the body's own object its behaviours are already listed; adding
    // them again would call each one twice.
    if (body && &body->GetGameObject() != &c.GetGameObject()) {
        AddBehaviours(body->GetGameObject(), out);
    }
}

// Velocity of the body's material at a world point, spin included. Bullet wants the offset from
// the centre of mass, hence the subtraction. Objects without a body count as standing still.
btVector3 VelocityAt(const PhysObject* o, const btVector3& point) {
    if (!o || !o->body || !o->body->body)
        return btVector3(0, 0, 0);
    const btRigidBody& b = *o->body->body;
    return b.getVelocityInLocalPoint(point - b.getCenterOfMassPosition());
}

// A node that is still waiting to be placed has no owner and counts as not dynamic.
bool Dynamic(const ColliderNode* n) {
    return n->owner && n->owner->motion == Motion::Dynamic;
}

/// A continuous body's sweep skips solids it already touches: the contact handles those, and
/// sweeping along a surface one rests on is the costly case.
class ContinuousCollector : public SweepCollector {
  public:
    ContinuousCollector(btCollisionObject* self, btOverlappingPairCache& pairs)
        : SweepCollector(self), self_(self), pairs_(pairs) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!SweepCollector::needsCollision(proxy))
            return false;
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Without contact response on both sides there is no solid contact to take over, so such
        // pairs are swept even while they touch.
        if (!self_->hasContactResponse() || !other->hasContactResponse())
            return true;
        // No pair, or a pair without an algorithm, means that the narrow phase has no contacts for
        // these two, so the sweep has to look.
        btBroadphasePair* pair = pairs_.findPair(self_->getBroadphaseHandle(), proxy);
        if (!pair || !pair->m_algorithm)
            return true;
        // The scratch array is reused between calls and getAllContactManifolds appends to it, so
        // it must be emptied first.
        manifolds_.resize(0);
        pair->m_algorithm->getAllContactManifolds(manifolds_);
        for (int i = 0; i < manifolds_.size(); ++i) {
            if (manifolds_[i]->getNumContacts() > 0)
                return false;
        }
        return true;
    }

  private:
    btCollisionObject* self_;
    btOverlappingPairCache& pairs_;
    mutable btManifoldArray manifolds_;
};

}  // namespace

bool SweepCollector::needsCollision(btBroadphaseProxy* proxy) const {
    if (!ConvexResultCallback::needsCollision(proxy))
        return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Objects without a PhysObject are refused here because addSingleResult uses the pointer
    // unchecked.
    return o != skip_ && ObjectOf(o) != nullptr;
}

btScalar SweepCollector::addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                         bool normalInWorld) {
    PhysObject* po = ObjectOf(r.m_hitCollisionObject);
    // For a compound, Bullet passes the child index in m_triangleIndex. For a single mesh the same
    // field is a triangle number, which says nothing about the collider, so 0 is used.
    int index = po->compound && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    ColliderNode* n = po->Child(index);
    if (n && n->collider) {
        btVector3 normal = normalInWorld ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        hits.push_back({r.m_hitFraction, n, r.m_hitPointLocal, normal});
    }
    return m_closestHitFraction;  // keep looking: every hit is wanted
}

std::vector<SweepHit>& SweepCollector::Sorted() {
    std::stable_sort(hits.begin(), hits.end(),
                     [](const SweepHit& a, const SweepHit& b) { return a.fraction < b.fraction; });
    return hits;
}

// Records that two colliders touch in this step: refreshes a known pair, or opens a new one and
// queues its enter event for Finish. The pair is stored with the lower address first, so either
// argument order finds the same record, and the normal is flipped along with the swap.
void ContactTracker::Touch(ColliderNode* x, ColliderNode* y, bool trigger, float distance,
                           const btVector3& point, const btVector3& normalYtoX) {
    btVector3 normal = normalYtoX;
    if (y < x) {
        std::swap(x, y);
        normal = -normal;
    }
    Key key{x, y};
    auto it = pairs_.find(key);
    if (it != pairs_.end()) {
        // One close point is enough to keep the pair. When no call refreshes `seen`, Finish drops
        // the pair at the end of the step.
        if (distance < kKeep)
            it->second.seen = step_;
        return;
    }
    // The limit itself does not count: a trigger needs a negative distance, and a collision enters
    // at 0.004 but not at 0.005.
    if (distance >= (trigger ? kTriggerEnter : kCollisionEnter))
        return;
    // The serial tells this touch from a later one between the same two nodes; Deliver compares it
    // before announcing an enter.
    Record rec{++serial_, step_, trigger, false};
    pairs_.emplace(key, rec);
    // Both partner lists must change together with pairs_: Forget finds pairs through them, and
    // Unlink expects its entry to be present.
    x->partners.push_back(y);
    y->partners.push_back(x);
    ContactEvent e = MakeEvent(
        trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter, key, rec);
    e.point = ToVec(point);
    e.normal = ToVec(normal);
    // Taken now rather than at delivery: Scan runs before the solver, so its contacts report the
    // speeds from before the impact is resolved.
    e.velocityA = ToVec(VelocityAt(x->owner, point));
    e.velocityB = ToVec(VelocityAt(y->owner, point));
    entered_.push_back(std::move(e));
}

// Fills what enter and exit events share; Touch adds the point, normal and velocities for enters.
// Must run while both nodes are alive. After that the keys serve only for comparison and lookup.
ContactEvent ContactTracker::MakeEvent(ContactEvent::Kind kind, const Key& key,
                                       const Record& rec) const {
    ContactEvent e;
    e.kind = kind;
    e.keyA = key.a;
    e.keyB = key.b;
    e.serial = rec.serial;
    e.a = key.a->collider;
    e.b = key.b->collider;
    if (key.a->owner && key.a->owner->body)
        e.bodyA = key.a->owner->body->rb;
    if (key.b->owner && key.b->owner->body)
        e.bodyB = key.b->owner->body->rb;
    return e;
}

// Turns this step's manifolds into Touch calls and removes points that must not push. The removal
// only works because it happens before the constraint solver reads the manifolds.
void ContactTracker::Scan(btDispatcher& dispatcher) {
    const bool layered = !w_.allLayersCollide;
    auto collide = [&](const ColliderNode* a, const ColliderNode* b) {
        return a && b && a->collider && b->collider &&
               (!layered || w_.LayersCollide(a->Layer(), b->Layer()));
    };
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0)
            continue;
        PhysObject* pa = ObjectOf(m->getBody0());
        PhysObject* pb = ObjectOf(m->getBody1());
        if (!pa || !pb)
            continue;
        // If either object has no contact response the solver ignores the manifold, so its points
        // can stay.
        const bool respond =
            m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse();
        if (!pa->compound && !pb->compound) {
            // One pair of colliders: decided once, told by its deepest point.
            ColliderNode* ca = pa->Child(0);
            ColliderNode* cb = pb->Child(0);
            if (!collide(ca, cb)) {
                if (respond)
                    m->clearManifold();
                continue;
            }
            const bool trigger = ca->trigger || cb->trigger;
            if (!trigger && !Dynamic(ca) && !Dynamic(cb))
                continue;
            // Penetration is a negative distance, so the deepest point is the smallest: of 0.01,
            // -0.003 and 0.002 the second is told.
            int deepest = 0;
            for (int j = 1; j < points; ++j) {
                if (m->getContactPoint(j).getDistance() <
                    m->getContactPoint(deepest).getDistance()) {
                    deepest = j;
                }
            }
            const btManifoldPoint& pt = m->getContactPoint(deepest);
            // Bullet's normal points from body 1 towards body 0, which is the Y to X direction
            // that Touch expects for this argument order.
            Touch(ca, cb, trigger, pt.getDistance(), pt.getPositionWorldOnB(), pt.m_normalWorldOnB);
            continue;
        }
        // Runs backwards because removeContactPoint moves the last point into the freed slot. Of
        // four points, removing number 1 puts number 3 there, which has already been examined.
        for (int j = points - 1; j >= 0; --j) {
            btManifoldPoint& pt = m->getContactPoint(j);
            ColliderNode* ca = pa->Child(pt.m_index0);
            ColliderNode* cb = pb->Child(pt.m_index1);
            bool drop = true;
            if (collide(ca, cb)) {
                const bool trigger = ca->trigger || cb->trigger;
                if (trigger || Dynamic(ca) || Dynamic(cb)) {
                    Touch(ca, cb, trigger, pt.getDistance(), pt.getPositionWorldOnB(),
                          pt.m_normalWorldOnB);
                }
                drop = trigger;  // a trigger part of a solid body must not push
            }
            if (drop && respond)
                m->removeContactPoint(j);
        }
    }
}

// Sweeps each convex part of a flagged body along this step's motion, so that thin things passed
// between two poses are still touched. Relies on sweepFrom and sweepMotion having been set for
// this step.
void ContactTracker::SweepContinuous() {
    for (auto& bp : w_.bodies) {
        BodyNode& b = *bp;
        if (!b.sweep || !b.inWorld)
            continue;
        float stop = 1;  // fraction of the motion at the first solid hit
        btVector3 stopNormal(0, 1, 0);
        // Takes the hits nearest first: triggers on the way are touched, and the first solid that
        // counts ends the walk, so triggers behind it are not reported.
        auto walk = [&](ColliderNode* n, SweepCollector& cb) {
            for (const SweepHit& h : cb.Sorted()) {
                if (!w_.LayersCollide(n->Layer(), h.node->Layer()))
                    continue;
                const bool trigger = n->trigger || h.node->trigger;
                if (!trigger && !Dynamic(n) && !Dynamic(h.node))
                    continue;
                if (trigger) {
                    // A swept hit has no measured depth; -1 lies below every enter and keep limit,
                    // so Touch accepts it.
                    Touch(n, h.node, true, -1.0f, h.point, h.normal);
                    continue;
                }
                // A solid only counts when the motion drives into it; sliding along a surface
                // is the contacts' business.
                const btVector3 normal = h.normal.normalized();
                // Depth the rest of the motion would reach along the normal. Moving 0.5 straight
                // at a wall and meeting it at fraction 0.9 gives 0.05, which counts; at 0.99 it
                // gives 0.005, which does not.
                if (-normal.dot(b.sweepMotion) * (1 - h.fraction) < kAllowedPenetration)
                    continue;
                Touch(n, h.node, false, -1.0f, h.point, h.normal);
                // Several parts may each meet a solid; the earliest one decides where the whole
                // body stops.
                if (h.fraction < stop) {  // nothing beyond the first solid is reached
                    stop = h.fraction;
                    stopNormal = normal;
                }
                return;
            }
        };
        for (ColliderNode* n : b.po.children) {
            if (!n->collider || !n->shape->isConvex())
                continue;
            // The part's pose at the start of the motion. Only the origin moves in `to`, so
            // rotation during the step is not swept.
            btTransform from = b.sweepFrom * n->local;
            btTransform to = from;
            to.setOrigin(from.getOrigin() + b.sweepMotion);
            ContinuousCollector cb(b.body.get(), *w_.world.getPairCache());
            w_.world.convexSweepTest(static_cast<btConvexShape*>(n->shape.get()), from, to, cb, 0);
            walk(n, cb);
        }
        // A kinematic body reports its swept contacts but is not put back.
        if (stop < 1 && !b.applied.kinematic)
            StopAt(b, stop, stopNormal);
    }
}

void ContactTracker::StopAt(BodyNode& b, float fraction, const btVector3& normal) {
    // The step may have carried the body through what the sweep met: put it back where it
    // touched, no longer moving into it, as an inelastic contact would have left it.
    btTransform pose = b.body->getWorldTransform();
    const btVector3 start = b.sweepFrom.getOrigin();
    const btScalar length = b.sweepMotion.length();
    // The length is not zero here: a stop below 1 needs a hit that the motion drives into by at
    // least kAllowedPenetration.
    const btVector3 dir = b.sweepMotion / length;
    const btVector3 moved = pose.getOrigin() - start;
    // Stops 0.002 short of the surface. With a motion of 2 and a fraction of 0.25 the body may
    // travel 0.498.
    const btScalar allowed = std::max<btScalar>(0, fraction * length - 0.002f);
    const btScalar actual = moved.dot(dir);
    // The solver may already have held the body back far enough; then pose and velocity stay as
    // they are.
    if (actual <= allowed)
        return;
    // Scales the path really travelled, sideways drift included. `actual` is above `allowed`,
    // which is at least 0, so the division is sound.
    pose.setOrigin(start + moved * (allowed / actual));
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    const btVector3 v = b.body->getLinearVelocity();
    // The normal points from the obstacle to the body, so a negative value means moving in.
    // Velocity (3, -4, 0) against normal (0, 1, 0) gives -4 and leaves (3, 0, 0).
    const btScalar into = v.dot(normal);
    if (into < 0)
        b.body->setLinearVelocity(v - normal * into);
}

// Closes the step once Scan and SweepContinuous have refreshed the pairs. Exits go out ahead of
// enters.
void ContactTracker::Finish() {
    std::vector<ContactEvent> events;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seen == step_) {
            ++it;
            continue;
        }
        // Collisions have no exit event, and a trigger whose enter was never announced owes none.
        if (it->second.trigger && it->second.delivered) {
            events.push_back(MakeEvent(ContactEvent::Kind::TriggerExit, it->first, it->second));
        }
        it = Erase(it);
    }
    for (ContactEvent& e : entered_)
        events.push_back(std::move(e));
    // Emptied before Deliver, since callbacks can lead back into Forget, which edits this list.
    entered_.clear();
    Deliver(events);
}

std::vector<ContactEvent> ContactTracker::Forget(const ColliderNode* node, bool notify) {
    std::vector<ContactEvent> exits;
    // A new pair is also in the entered list, so a node without pairs has nothing to drop.
    if (node->partners.empty())
        return exits;
    // A copy, because Erase removes entries from node->partners during the loop.
    const std::vector<const ColliderNode*> partners = node->partners;
    for (const ColliderNode* other : partners) {
        // Must order the key by address as Touch does. Each partner has a record in pairs_, so the
        // lookup result is used unchecked.
        auto it = pairs_.find(other < node ? Key{other, node} : Key{node, other});
        if (notify && it->second.trigger && it->second.delivered) {
            exits.push_back(MakeEvent(ContactEvent::Kind::TriggerExit, it->first, it->second));
        }
        Erase(it);
    }
    // Enters queued in this step but not yet handed to Deliver go too, as their pairs no longer
    // exist.
    std::erase_if(entered_,
                  [&](const ContactEvent& e) { return e.keyA == node || e.keyB == node; });
    return exits;
}

void ContactTracker::Deliver(std::vector<ContactEvent>& events) {
    // Callbacks may hide, destroy or add anything: only handles are kept across them, and an
    // enter whose pair has since been dropped is not delivered.
    std::vector<Ref<Behaviour>> sideA, sideB;
    for (ContactEvent& e : events) {
        // Pairs of exit events are already erased, so only enters are checked against pairs_.
        if (e.kind != ContactEvent::Kind::TriggerExit) {
            auto it = pairs_.find(Key{e.keyA, e.keyB});
            if (it == pairs_.end() || it->second.serial != e.serial)
                continue;
            // Set before the callbacks run, so that a Forget made from inside one still returns
            // the matching exit.
            it->second.delivered = true;
        }
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b)
            continue;
        // Both sides are gathered before the first callback, so what side A does cannot add
        // receivers to side B.
        Receivers(*a, e.bodyA.Get(), sideA);
        Receivers(*b, e.bodyB.Get(), sideB);
        for (int side = 0; side < 2; ++side) {
            const bool isA = side == 0;
            for (Ref<Behaviour>& r : isA ? sideA : sideB) {
                // Looked up again for each receiver, since the previous callback may have
                // destroyed the behaviour or the other collider.
                Behaviour* target = r.Get();
                Collider* other = isA ? e.b.Get() : e.a.Get();
                if (!target || !other || !target->IsActiveAndEnabled() ||
                    Dying(target->GetGameObject())) {
                    continue;
                }
                switch (e.kind) {
                    case ContactEvent::Kind::TriggerEnter:
                        target->OnTriggerEnter(*other);
                        break;
                    case ContactEvent::Kind::TriggerExit:
                        target->OnTriggerExit(*other);
                        break;
                    case ContactEvent::Kind::CollisionEnter: {
                        Collision c;
                        c.collider = other;
                        c.rigidbody = (isA ? e.bodyB : e.bodyA).Get();
                        c.gameObject = &other->GetGameObject();
                        c.point = e.point;
                        // Each receiver gets the normal pointing towards itself, and the other
                        // side's velocity minus its own. If a moves at 5 along x and b rests, a is
                        // told -5 and b is told 5.
                        c.normal = isA ? e.normal : -e.normal;
                        c.relativeVelocity =
                            isA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
                        target->OnCollisionEnter(c);
                        break;
                    }
                }
            }
        }
    }
}

bool LayerDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!btCollisionDispatcher::needsCollision(a, b))
        return false;
    const PhysObject* pa = ObjectOf(a);
    const PhysObject* pb = ObjectOf(b);
    if (!pa || !pb)
        return true;
    // Same rule as in PairFilter: without a dynamic side or a trigger there is nothing to push or
    // report.
    if (pa->motion != Motion::Dynamic && pb->motion != Motion::Dynamic && !pa->anyTrigger &&
        !pb->anyTrigger) {
        return false;
    }
    if (pa->compound || pb->compound)
        return true;  // decided per part when contacts are read
    if (w_.allLayersCollide)
        return true;
    const ColliderNode* ca = pa->Child(0);
    const ColliderNode* cb = pb->Child(0);
    if (!ca || !cb || !ca->collider || !cb->collider)
        return false;
    return w_.LayersCollide(ca->Layer(), cb->Layer());
}

namespace {

bool TriggerPart(const btCollisionObjectWrapper* w) {
    const PhysObject* po = ObjectOf(w->getCollisionObject());
    if (!po)
        return false;
    // The wrapper's index names the child only within a compound; a single collider is child 0.
    const ColliderNode* n = po->Child(po->compound ? w->m_index : 0);
    return n && n->trigger;
}

}  // namespace

btCollisionAlgorithm* LayerDispatcher::findAlgorithm(const btCollisionObjectWrapper* a,
                                                     const btCollisionObjectWrapper* b,
                                                     btPersistentManifold* shared,
                                                     ebtDispatcherQueryType type) {
    const btCollisionShape* sa = a->getCollisionShape();
    const btCollisionShape* sb = b->getCollisionShape();
    // Two spheres already have a cheap exact test; the triangles of a mesh share one manifold
    // that keeps its points from step to step, which wants exact points.
    const bool convex = sa->isConvex() && sb->isConvex() &&
                        !(sa->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
                          sb->getShapeType() == SPHERE_SHAPE_PROXYTYPE) &&
                        !a->getCollisionObject()->getCollisionShape()->isConcave() &&
                        !b->getCollisionObject()->getCollisionShape()->isConcave();
    // Closest-point queries follow the overlapQuery flag; ordinary contact pairs take the cheap
    // test when either part is a trigger, since a trigger needs no exact points to push with.
    const bool overlapOnly =
        type == BT_CLOSEST_POINT_ALGORITHMS ? overlapQuery : TriggerPart(a) || TriggerPart(b);
    if (!convex || !overlapOnly)
        return btCollisionDispatcher::findAlgorithm(a, b, shared, type);
    btCollisionAlgorithmConstructionInfo ci;
    ci.m_dispatcher1 = this;
    ci.m_manifold = shared;
    return overlapOnly_.CreateCollisionAlgorithm(ci, a, b);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // A filter callback replaces Bullet's own group and mask test, so it has to be repeated here.
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) {
        return false;
    }
    const PhysObject* a = ObjectOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const PhysObject* b = ObjectOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a || !b)
        return true;
    if (a == b)
        return false;
    // Group 0 means no quiet root and must not match itself. This comes before the Dynamic test,
    // so it silences dynamic parts too. An object with only some trigger parts does not count as a
    // trigger here.
    if (a->group != 0 && a->group == b->group && (a->allTrigger || b->allTrigger))
        return false;
    if (a->motion == Motion::Dynamic || b->motion == Motion::Dynamic)
        return true;
    if (a->motion == Motion::Static && b->motion == Motion::Static)
        return false;
    // Neither side is dynamic and at least one is kinematic: a kinematic body pairs with a static
    // trigger, but not with a plain wall.
    return a->anyTrigger || b->anyTrigger;
}

}  // namespace bb::physics
