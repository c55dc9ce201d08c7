// Keeping Bullet in line with the scene: placing colliders, building bodies, following
// transforms and writing dynamic poses back.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace bb::physics {
namespace {

// A root has depth 0, its children 1.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        ++d;
    return d;
}

/// Bullet's damping factor that slows a body as "v /= 1 + drag * dt" does at each step.
float Damping(float drag, float dt) {
    // Also keeps a zero step out of the division below.
    if (drag <= 0 || dt <= 0)
        return 0;
    // Bullet multiplies velocity by pow(1 - damping, dt). With drag 1 and dt 0.02 the damping is
    // about 0.628, and 0.372 to the power 0.02 gives 0.98, which is 1 / 1.02.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

// Reads the component's fields into clamped values. SyncPoses compares the result with the
// settings last applied to find out whether the body must be rebuilt.
BodySettings ReadSettings(const Rigidbody& rb) {
    BodySettings s;
    // Bullet takes mass 0 as immovable, so zero and negative masses are raised to a small positive
    // one; NaN or infinity becomes 1.
    s.mass = std::isfinite(rb.mass) ? std::max(rb.mass, 1e-4f) : 1.0f;
    s.kinematic = rb.isKinematic;
    s.gravity = rb.useGravity;
    s.drag = std::max(rb.drag, 0.0f);
    s.angularDrag = std::max(rb.angularDrag, 0.0f);
    s.freezeX = rb.freezeRotationX;
    s.freezeY = rb.freezeRotationY;
    s.freezeZ = rb.freezeRotationZ;
    s.detect = rb.detectCollisions;
    s.continuous = rb.continuous;
    s.maxAngularVelocity = std::max(rb.maxAngularVelocity, 0.0f);
    return s;
}

void TransformWatch::Link::Take(const Transform& from) {
    t = &from;
    parent = from.Parent();
    p = from.LocalPosition();
    r = from.LocalRotation();
    s = from.LocalScale();
}

// Compares the local pose exactly. The parent is left to Check, which must test it before moving
// up the chain.
bool TransformWatch::Link::Same(const Transform& now) const {
    return now.LocalPosition() == p && now.LocalRotation() == r && now.LocalScale() == s;
}

// Records the chain from the transform up to, but not including, stop; a null stop goes up to the
// root. A collider on a body stops at that body, so the body's own motion is not taken for a move
// of the collider. If from is stop itself, nothing is recorded and Check reports no change.
void TransformWatch::Capture(const Transform& from, const Transform* stop) {
    rest_.clear();
    count_ = 0;
    for (const Transform* t = &from; t && t != stop; t = t->Parent()) {
        if (count_ == 0) {
            first_.Take(*t);
        } else {
            rest_.emplace_back();
            rest_.back().Take(*t);
        }
        ++count_;
    }
}

TransformWatch::Change TransformWatch::Check() const {
    // Each link's transform is its predecessor's parent, so it is only read once that parent
    // is known to be unchanged (and therefore alive).
    if (count_ == 0)
        return Change::None;
    // A changed parent ends the check at once, because the links above may no longer exist.
    if (first_.t->Parent() != first_.parent)
        return Change::Parent;
    // A pose change does not end the walk: a new parent further up has to take precedence over it.
    Change result = first_.Same(*first_.t) ? Change::None : Change::Pose;
    for (const Link& l : rest_) {
        if (l.t->Parent() != l.parent)
            return Change::Parent;
        if (result == Change::None && !l.Same(*l.t))
            result = Change::Pose;
    }
    return result;
}

// Starts at the collider's own object and goes up. A Rigidbody without a node is passed over, so a
// body higher up can still be found.
BodyNode* WorldImpl::NearestBody(const Collider& c) const {
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        for (const auto& comp : t->GetGameObject().Components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && rb->node_)
                return rb->node_;
        }
    }
    return nullptr;
}

// Takes the collider out of its current owner and queues it to be attached afresh. The pending
// flag keeps it from being queued twice.
void WorldImpl::Repend(ColliderNode& n) {
    Detach(n);
    if (!n.pending) {
        n.pending = true;
        pendingColliders.push_back(&n);
    }
    dirty = true;
}

// Does nothing for a collider without an owner. A standalone collision object leaves the Bullet
// world but is kept, so that Attach can use it again.
void WorldImpl::Detach(ColliderNode& n) {
    PhysObject* o = n.owner;
    if (!o)
        return;
    n.owner = nullptr;
    if (o == &n.self) {
        world.removeCollisionObject(n.own.get());
        return;
    }
    // The body's compound still holds the shape until its rebuild at the next flush.
    std::erase(o->children, &n);
    if (o->body)
        o->body->shapeDirty = true;
    dirty = true;
}

// Gives a detached collider its owner: the nearest body, or its own collision object if there is
// none. Controllers and meshes get their own object even under a body. The collider must be
// detached first, as Repend does, or it would be added to the world or to a body's children a
// second time.
void WorldImpl::Attach(ColliderNode& n) {
    Collider& c = *n.collider;
    n.pending = false;
    n.trigger = !n.isController && c.isTrigger;
    BodyNode* body = (n.isController || n.isMesh) ? nullptr : NearestBody(c);
    BuildShape(n);
    if (body) {
        // Joining the list is enough here; RebuildBody works out the local pose and puts the shape
        // into the body.
        n.owner = &body->po;
        body->po.children.push_back(&n);
        body->shapeDirty = true;
        n.watch.Capture(c.GetTransform(), &body->rb->GetTransform());
        return;
    }
    // Created once; a later Attach only refreshes its shape, flags and pose.
    if (!n.own) {
        n.own = std::make_unique<btCollisionObject>();
        n.own->setUserPointer(&n.self);
        n.self.object = n.own.get();
        n.self.children = {&n};
    }
    n.own->setCollisionShape(n.shape.get());
    n.self.motion = n.isController ? Motion::Kinematic : Motion::Static;
    n.self.anyTrigger = n.self.allTrigger = n.trigger;
    n.self.group = GroupOf(c.GetTransform());
    int flags = n.isController ? btCollisionObject::CF_KINEMATIC_OBJECT
                               : btCollisionObject::CF_STATIC_OBJECT;
    if (n.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    n.own->setCollisionFlags(flags);
    // Static objects sleep (they are moved by hand); a controller must stay awake so that the
    // triggers it walks into are tested.
    n.own->forceActivationState(n.isController ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    n.own->setWorldTransform(ColliderWorldPose(n));
    // The same group and mask that AddToBullet gives to a body that detects collisions.
    world.addCollisionObject(n.own.get(), 1, -1);
    n.owner = &n.self;
    // With no stop, a move of any ancestor is noticed as well.
    n.watch.Capture(c.GetTransform(), nullptr);
}

// Pushes the settings into Bullet and records them in applied. The collision shape and the trigger
// flags of b.po must already be set, since the inertia, contact response and activation depend on
// them.
void WorldImpl::ApplySettings(BodyNode& b, const BodySettings& s) {
    btRigidBody& body = *b.body;
    // Read before applied is overwritten at the end.
    const bool wasKinematic = b.applied.kinematic;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
    if (s.kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.po.allTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    b.po.motion = s.kinematic ? Motion::Kinematic : Motion::Dynamic;
    btCollisionShape* shape = body.getCollisionShape();
    if (s.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Fallback for a body without colliders, which has no shape to derive inertia from: mass
        // 10 gives 1 on each axis.
        btVector3 inertia(0.1f * s.mass, 0.1f * s.mass, 0.1f * s.mass);
        if (shape != &b.empty)
            shape->calculateLocalInertia(s.mass, inertia);
        body.setMassProps(s.mass, inertia);
        // A body with trigger parts beside solid ones keeps testing them while at rest.
        bool mixed = b.po.anyTrigger && !b.po.allTrigger;
        body.forceActivationState(mixed ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.setDeactivationTime(0);
        // Bullet gives a moved kinematic body a velocity; a body that turns dynamic starts from
        // rest instead of flying off with it. One that was already dynamic keeps its velocity.
        if (wasKinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    body.updateInertiaTensor();
    if (s.gravity && !s.kinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world.getGravity());
    } else {
        // Without this flag, adding the body to the world would give a dynamic body the world's
        // gravity again.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    const float dt = engine.Time().fixedDeltaTime;
    body.setDamping(Damping(s.drag, dt), Damping(s.angularDrag, dt));
    body.setAngularFactor(btVector3(s.freezeX ? 0 : 1, s.freezeY ? 0 : 1, s.freezeZ ? 0 : 1));
    body.setCcdMotionThreshold(0);  // continuous bodies get our own swept test instead
    b.applied = s;
}

// Creates the Bullet body if needed and brings its shape, settings and pose in line with the
// scene. The body is taken out of the world first and put back only once all of that is set, so
// Bullet makes its collision pairs anew.
void WorldImpl::RebuildBody(BodyNode& b) {
    Rigidbody& rb = *b.rb;
    Transform& t = rb.GetTransform();
    b.shapeDirty = false;
    const bool fresh = !b.body;
    if (fresh) {
        // Mass, inertia and the empty shape are placeholders, replaced further down.
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &b.empty, btVector3(1, 1, 1));
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.po);
        b.po.object = b.body.get();
        b.po.body = &b;
    }
    // A parked body is not in the Bullet world, so there is nothing to remove.
    if (b.inWorld && !b.parked)
        world.removeRigidBody(b.body.get());
    b.inWorld = false;
    b.parked = false;

    const Vec3 objP = t.Position();
    const Quat objR = t.Rotation();
    const Quat inv = glm::inverse(objR);
    b.scale = t.LossyScale();
    auto& kids = b.po.children;
    // Entries whose collider is gone are dropped before the loops below dereference it.
    std::erase_if(kids, [](ColliderNode* n) { return !n->collider; });
    bool anyTrigger = false, allTrigger = !kids.empty();
    for (ColliderNode* n : kids) {
        BuildShape(*n);
        const Transform& ct = n->collider->GetTransform();
        // The offset is taken in world space and turned into the body's axes, so it already
        // includes the scale.
        Vec3 rel = inv * (ct.TransformPoint(n->collider->center) - objP);
        n->local = Pose(rel, glm::normalize(inv * ct.Rotation()));
        n->watch.Capture(ct, &t);
        anyTrigger |= n->trigger;
        allTrigger &= n->trigger;
    }

    // A body of one collider on its own object uses that shape as it is, with the body frame
    // at the collider's centre; anything else is a compound around the parts' centroid.
    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
    btCollisionShape* shape = &b.empty;
    btTransform com = btTransform::getIdentity();
    b.po.compound = false;
    if (kids.size() == 1 && &kids[0]->collider->GetTransform() == &t) {
        shape = kids[0]->shape.get();
        // Example: with a centre of (0, 1, 0) and scale 1, the body frame sits one unit above the
        // object and the collider's local pose becomes the identity.
        com.setOrigin(kids[0]->local.getOrigin());
        kids[0]->local = btTransform::getIdentity();
    } else if (!kids.empty()) {
        btVector3 centroid(0, 0, 0);
        float total = 0;
        for (ColliderNode* n : kids) {
            // Volume serves as weight, with a floor so that the total cannot be zero. Volumes 1 at
            // x = 0 and 3 at x = 4 put the centroid at x = 3, and the parts then lie at -3 and 1.
            float v = std::max(n->volume, 1e-6f);
            centroid += n->local.getOrigin() * v;
            total += v;
        }
        centroid /= total;
        // Only compounds of more than 8 parts get Bullet's internal bounding tree.
        b.compound = std::make_unique<btCompoundShape>(kids.size() > 8);
        for (ColliderNode* n : kids) {
            n->local.setOrigin(n->local.getOrigin() - centroid);
            b.compound->addChildShape(n->local, n->shape.get());
        }
        shape = b.compound.get();
        com.setOrigin(centroid);
        b.po.compound = true;
    }
    const bool comMoved = fresh || !(com == b.com);
    b.com = com;
    b.po.anyTrigger = anyTrigger;
    b.po.allTrigger = allTrigger;
    b.po.group = GroupOf(t);
    // Up to here the body may still point at the previous compound, which oldCompound keeps alive
    // until the function returns.
    b.body->setCollisionShape(shape);
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 ext = hi - lo;
    b.minExtent = std::max(std::min({ext.x(), ext.y(), ext.z()}), 0.01f);
    // Must follow setCollisionShape and the trigger flags, which it reads.
    ApplySettings(b, ReadSettings(rb));

    // The scene places the object while Bullet places the body frame, hence the com factor.
    // WriteBack undoes it with the inverse.
    btTransform pose = Pose(objP, objR) * com;
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.lastStepPose = pose;
    PlaceBody(b);
    // Set for parked bodies too: it means the body is built and followed, not that Bullet holds
    // it.
    b.inWorld = true;
    b.watch.Capture(t, nullptr);
    b.poseP = objP;
    b.poseR = objR;
    if (comMoved) {
        // Joint frames are fixed in the body frame, which has moved.
        std::vector<JointNode*> attached = b.joints;
        // Walks a copy, so DestroyJoint is free to change b.joints.
        for (JointNode* j : attached)
            DestroyJoint(*j);
    }
    pendingJoints = true;
    dirty = true;
}

// Decides whether Bullet needs the body at all. A kinematic body without colliders, or with
// detection off, is parked outside the world unless a joint ties it to a dynamic body.
void WorldImpl::PlaceBody(BodyNode& b) {
    bool park = b.applied.kinematic && (b.po.children.empty() || !b.applied.detect);
    for (const JointNode* j : b.joints) {
        const BodyNode* other = j->a == &b ? j->b : j->a;
        // A joint without a second body does not prevent parking.
        park &= !other || other->applied.kinematic;
    }
    b.parked = park;
    if (!park) {
        AddToBullet(b);
        // A dynamic body needs its jointed partners in the world, and they may have been parked
        // before it was placed.
        if (!b.applied.kinematic)
            UnparkPartners(b);
    }
}

void WorldImpl::Unpark(BodyNode& b) {
    if (!b.parked)
        return;
    b.parked = false;
    AddToBullet(b);
}

// With detection off, group and mask are both 0, so the body still moves but matches no other
// object's filter.
void WorldImpl::AddToBullet(BodyNode& b) {
    const int group = b.applied.detect ? 1 : 0;
    world.addRigidBody(b.body.get(), group, b.applied.detect ? -1 : 0);
}

void WorldImpl::UnparkPartners(const BodyNode& b) {
    for (const JointNode* j : b.joints) {
        BodyNode* other = j->a == &b ? j->b : j->a;
        // A partner not yet built is skipped; its own PlaceBody will see this joint.
        if (other && other->inWorld)
            Unpark(*other);
    }
}

// Moves the body to where the scene has put its object. Setting the interpolation pose along with
// the world pose makes this a jump: Bullet derives no kinematic velocity from it.
void WorldImpl::Teleport(BodyNode& b) {
    Transform& t = b.rb->GetTransform();
    Vec3 p = t.Position();
    Quat q = t.Rotation();
    btTransform pose = Pose(p, q) * b.com;
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    // A sleeping dynamic body must wake, since its new place may have no support.
    if (!b.applied.kinematic)
        b.body->activate(true);
    // A parked body has no entry in the broadphase to update.
    if (!b.parked && !(boundsFollow && b.body->isActive()))
        world.updateSingleAabb(b.body.get());
    b.watch.Capture(t, nullptr);
    b.poseP = p;
    b.poseR = q;
}

// Orders bodies by depth so that WriteBack handles parents before their children. The sort is
// stable, keeping the order within a depth, and each slot is renumbered to the body's new index.
void WorldImpl::SortBodies() {
    for (auto& b : bodies)
        b->depth = Depth(b->rb->GetTransform());
    std::stable_sort(bodies.begin(), bodies.end(),
                     [](const auto& x, const auto& y) { return x->depth < y->depth; });
    for (size_t i = 0; i < bodies.size(); ++i)
        bodies[i]->slot = i;
    bodiesUnsorted = false;
}

// Carries scene changes into Bullet, bodies first and then colliders. A rebuild or teleport
// recaptures the watches it covers, so the same change is not handled again at the next check.
void WorldImpl::SyncPoses() {
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyNode& b = *bodies[i];
        if (!b.inWorld)
            continue;
        Transform& t = b.rb->GetTransform();
        // A changed setting takes the full rebuild, because group, mask and parking are decided
        // when the body is added.
        if (ReadSettings(*b.rb) != b.applied) {
            RebuildBody(b);
            continue;
        }
        TransformWatch::Change change = b.watch.Check();
        if (change != TransformWatch::Change::None) {
            if (change == TransformWatch::Change::Parent) {
                bodiesUnsorted = true;  // parents must still be written before children
                dirty = true;
            }
            // Bullet keeps the pairs it made; the body must come back in for new ones.
            if (t.LossyScale() != b.scale ||
                (change == TransformWatch::Change::Parent && GroupOf(t) != b.po.group)) {
                RebuildBody(b);
                continue;
            }
            Teleport(b);
        }
        if (b.applied.kinematic && (b.movePos || b.moveRot)) {
            // Only the world pose moves: Bullet turns the difference into the body's velocity.
            btTransform target =
                Pose(b.movePos ? b.targetP : b.poseP, b.moveRot ? b.targetR : b.poseR) * b.com;
            // The interpolation pose is left behind on purpose, unlike in Teleport. If only one of
            // position and rotation has a target, the other comes from the last known pose.
            b.body->setWorldTransform(target);
            if (!b.parked && !boundsFollow)
                world.updateSingleAabb(b.body.get());
        }
    }
    const size_t count = colliders.size();
    for (size_t i = 0; i < count; ++i) {
        // Thousands of static colliders are checked each step; fetch ahead so the checks do
        // not wait on memory one object at a time.
        if (i + 16 < count) {
            const char* far = reinterpret_cast<const char*>(colliders[i + 16].get());
            // Prefetching is only a hint, so reaching past the end of a node does no harm.
            for (int line = 0; line < 3; ++line)
                __builtin_prefetch(far + 64 * line);
        }
        if (i + 8 < count) {
            const ColliderNode& ahead = *colliders[i + 8];
            __builtin_prefetch(ahead.collider);
            __builtin_prefetch(ahead.watch.Head());
        }
        ColliderNode& n = *colliders[i];
        if (!n.collider || !n.owner)
            continue;
        const Collider& c = *n.collider;
        // Turning into or out of a trigger ends the current contacts. Their exit events are
        // collected before the collider is detached and wait in deferredExits.
        if ((!n.isController && c.isTrigger) != n.trigger) {
            std::vector<ContactEvent> exits = contacts.Forget(&n, true);
            deferredExits.insert(deferredExits.end(), exits.begin(), exits.end());
            Repend(n);
            continue;
        }
        // Null for a collider that stands on its own.
        BodyNode* body = n.owner->body;
        if (!KeyMatches(n)) {
            if (body) {
                // The new shape is built now, but the body keeps using the old one until its
                // rebuild; BuildShape holds that one in deadShapes meanwhile.
                BuildShape(n);
                body->shapeDirty = true;
                dirty = true;
            } else {
                Repend(n);
            }
            continue;
        }
        TransformWatch::Change change = n.watch.Check();
        if (change == TransformWatch::Change::None)
            continue;
        const Transform& t = c.GetTransform();
        // A new parent can mean a different nearest body, and a new scale needs a new shape, so
        // the collider goes through Attach again.
        if (change == TransformWatch::Change::Parent || t.LossyScale() != n.scale) {
            Repend(n);
            continue;
        }
        if (body) {
            MoveChild(*body, n);
            continue;
        }
        n.own->setWorldTransform(ColliderWorldPose(n));
        // Static objects sleep, so their bounds are refreshed by hand after a move.
        world.updateSingleAabb(n.own.get());
        n.watch.Capture(t, nullptr);
    }
}

// Moves one part inside the compound without rebuilding the body. A body that uses its single
// shape directly, or is already due for a rebuild, is only marked.
void WorldImpl::MoveChild(BodyNode& b, ColliderNode& n) {
    if (b.shapeDirty || !b.po.compound) {
        b.shapeDirty = true;
        dirty = true;
        return;
    }
    auto it = std::find(b.po.children.begin(), b.po.children.end(), &n);
    if (it == b.po.children.end())
        return;
    const Transform& bt = b.rb->GetTransform();
    const Transform& ct = n.collider->GetTransform();
    Quat inv = glm::inverse(bt.Rotation());
    Vec3 rel = inv * (ct.TransformPoint(n.collider->center) - bt.Position());
    n.local = Pose(rel, glm::normalize(inv * ct.Rotation()));
    // The existing centre is kept, not worked out again, so the other parts and the joint frames
    // stay valid.
    n.local.setOrigin(n.local.getOrigin() - b.com.getOrigin());
    // RebuildBody adds the parts in the order of children, so the list position is also the
    // compound's index. Attach and Detach set shapeDirty when they change the list, and the early
    // return above then applies.
    b.compound->updateChildTransform(static_cast<int>(it - b.po.children.begin()), n.local);
    n.watch.Capture(ct, &bt);
}

// Writes the results of the step into the scene. Parents must come before children, because
// setting a parent's transform also moves everything below it.
void WorldImpl::WriteBack() {
    for (auto& bp : bodies) {
        BodyNode& b = *bp;
        if (!b.inWorld)
            continue;
        Transform& t = b.rb->GetTransform();
        if (b.applied.kinematic) {
            // A kinematic object takes exactly its requested targets, not Bullet's pose, and the
            // requests are then cleared.
            if (b.movePos || b.moveRot) {
                if (b.movePos)
                    t.SetPosition(b.targetP);
                if (b.moveRot)
                    t.SetRotation(b.targetR);
                b.movePos = b.moveRot = false;
                b.poseP = t.Position();
                b.poseR = t.Rotation();
                b.watch.Capture(t, nullptr);
            }
            continue;
        }
        const bool active = b.body->isActive();
        // The extra write after a body has fallen asleep stores its final resting pose.
        if (active || b.wasActive) {
            // Back from body frame to object: with com at (0, 1, 0) and an unrotated body at (0,
            // 5, 0), the object lands at (0, 4, 0).
            btTransform w = b.body->getWorldTransform() * b.com.inverse();
            Vec3 p = ToVec(w.getOrigin());
            Quat q = glm::normalize(ToQuat(w.getRotation()));
            t.SetPosition(p);
            t.SetRotation(q);
            b.poseP = p;
            b.poseR = q;
            // Without a new capture, the next SyncPoses would take this write for a move made by
            // the scene and teleport the body.
            b.watch.Capture(t, nullptr);
        } else if (b.watch.Check() != TransformWatch::Change::None) {
            // A parent written above carried this sleeping body along; put it back.
            t.SetPosition(b.poseP);
            t.SetRotation(b.poseR);
            b.watch.Capture(t, nullptr);
        }
        b.wasActive = active;
    }
}

}  // namespace bb::physics
