// The physics world: Bullet's set-up, registration of components, the step and scene unload.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/physics/PhysicsInternal.h"

namespace bb {
namespace physics {

// Keeps Bullet's world in step with the scene through one node per collider, body and joint, and
// runs the fixed step. Adding a component only makes its node and marks work as waiting; Flush
// later does that work in a set order, from gaps in the body list through colliders and shapes to
// joints. Step flushes, takes in poses, flushes again, steps Bullet, writes poses back and then
// finishes the contacts. Removal takes effect at once, though dropped collider nodes live on in
// the graveyard until the next flush has read the lists that may point at them.
WorldImpl::WorldImpl(Engine& e)
    : engine(e),
      dispatcher(&config, *this),
      contacts(*this),
      world(&dispatcher, &broadphase, &solver, &config, contacts) {
    // Row a, bit b says whether layers a and b collide, so all bits set means every pair does.
    layerMatrix.fill(~0u);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Static objects sleep and are moved by hand, so only awake objects need new bounds.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
}

// Bullet holds plain pointers to these objects, so they are taken out while the nodes still own
// them. Constraints go before the bodies they join, and parked bodies are skipped because Bullet
// does not hold them.
WorldImpl::~WorldImpl() {
    for (auto& j : joints) {
        if (j->constraint)
            world.removeConstraint(j->constraint.get());
    }
    for (auto& b : bodies) {
        if (b && b->inWorld && !b->parked)
            world.removeRigidBody(b->body.get());
    }
    for (auto& n : colliders) {
        // Only a collider that is its own owner has a collision object of its own; the others are
        // part of a body's shape.
        if (n->owner == &n->self)
            world.removeCollisionObject(n->own.get());
    }
}

void WorldImpl::AddCollider(Collider& c) {
    if (c.node_)
        return;
    auto n = std::make_unique<ColliderNode>();
    n->collider = &c;
    n->isController = dynamic_cast<CharacterController*>(&c) != nullptr;
    n->isMesh = dynamic_cast<MeshCollider*>(&c) != nullptr;
    n->isBox = dynamic_cast<BoxCollider*>(&c) != nullptr;
    // Must be read before the push below, since it is the index that push will give the node.
    n->slot = colliders.size();
    c.node_ = n.get();
    Repend(*n);
    colliders.push_back(std::move(n));
}

void WorldImpl::DropColliderNode(ColliderNode& n) {
    Detach(n);
    if (n.collider)
        n.collider->node_ = nullptr;
    n.collider = nullptr;
    // Left in the pending list (it lives in the graveyard until that list is read): the next
    // flush passes over it, where taking it out here would cost a search each.
    size_t slot = n.slot;
    // The last node fills the hole, so removal costs the same at any size. With five nodes and
    // slot 1 leaving, node 4 moves to slot 1 and its slot is rewritten; if the leaving node is
    // already last, it swaps with itself.
    colliders[slot].swap(colliders.back());
    colliders[slot]->slot = slot;
    graveyard.push_back(std::move(colliders.back()));
    colliders.pop_back();
    dirty = true;
}

void WorldImpl::RemoveCollider(Collider& c) {
    ColliderNode* n = c.node_;
    if (!n)
        return;
    // Exits are worked out while the node is still whole and delivered once it is gone, so
    // the callbacks see a world without it.
    std::vector<ContactEvent> exits = contacts.Forget(n, true);
    DropColliderNode(*n);
    contacts.Deliver(exits);
}

void WorldImpl::AddBody(Rigidbody& rb) {
    if (rb.node_)
        return;
    auto b = std::make_unique<BodyNode>();
    b->rb = &rb;
    b->slot = bodies.size();
    rb.node_ = b.get();
    newBodies.push_back(b.get());
    bodies.push_back(std::move(b));
    dirty = true;
    // Joints without a constraint are tried again at the next flush, as one may have been waiting
    // for this body.
    pendingJoints = true;
}

void WorldImpl::DropBodyNode(BodyNode& b) {
    // Walks a copy, so the loop holds even if destroying a joint takes it out of b.joints.
    std::vector<JointNode*> attached = b.joints;
    for (JointNode* j : attached)
        DestroyJoint(*j);
    if (b.inWorld && !b.parked)
        world.removeRigidBody(b.body.get());
    b.inWorld = false;
    b.parked = false;
    // Its colliders stay; they find their place again (a body above, or static).
    for (ColliderNode* n : b.po.children) {
        n->owner = nullptr;
        if (n->collider)
            Repend(*n);
    }
    b.po.children.clear();
    if (b.rb)
        b.rb->node_ = nullptr;
    // The list holds plain pointers, and the next flush would otherwise read a freed body.
    std::erase(newBodies, &b);
    // Shapes of the children may still be referenced by this body's compound: it goes first.
    // Its slot stays empty until the next flush closes the gaps, so that many bodies leaving
    // at once move the rest once.
    bodies[b.slot].reset();
    // The reset above freed b, so nothing from here on may read it. The other bodies keep valid
    // slots because the hole is not filled yet.
    bodiesHaveGaps = true;
    dirty = true;
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
    if (rb.node_)
        DropBodyNode(*rb.node_);
}

void WorldImpl::AddJoint(CharacterJoint& j) {
    if (j.node_)
        return;
    auto n = std::make_unique<JointNode>();
    n->joint = &j;
    n->slot = joints.size();
    j.node_ = n.get();
    joints.push_back(std::move(n));
    pendingJoints = true;
    dirty = true;
}

void WorldImpl::RemoveJoint(CharacterJoint& j) {
    JointNode* n = j.node_;
    if (!n)
        return;
    // Undoes the constraint but leaves the node in its list, so the slot can still be read below.
    DestroyJoint(*n);
    j.node_ = nullptr;
    size_t slot = n->slot;
    joints[slot].swap(joints.back());
    joints[slot]->slot = slot;
    joints.pop_back();
}

void WorldImpl::CloseBodyGaps() {
    if (!bodiesHaveGaps)
        return;
    // With A, a gap, C and D, the list becomes A, C, D and the slots of C and D drop from 2 and 3
    // to 1 and 2. Flush relies on this before its loops, which read bodies without a null test.
    std::erase(bodies, nullptr);
    for (size_t i = 0; i < bodies.size(); ++i)
        bodies[i]->slot = i;
    bodiesHaveGaps = false;
}

// The order matters: new bodies can send placed colliders back to pending, attached colliders can
// change body shapes, and joints are tried last, once the bodies have been rebuilt.
void WorldImpl::Flush() {
    if (!dirty)
        return;
    CloseBodyGaps();
    if (!newBodies.empty()) {
        std::vector<BodyNode*> fresh;
        fresh.swap(newBodies);
        for (BodyNode* b : fresh) {
            // Colliders already placed below a new body now belong to it.
            for (Collider* c : b->rb->GetComponentsInChildren<Collider>()) {
                ColliderNode* n = c->node_;
                if (!n || n->pending || n->isController || n->isMesh)
                    continue;
                // The nearest body wins: if the new body sits above another one, colliders below
                // the inner body stay with it.
                if (n->owner != &b->po && NearestBody(*c) == b)
                    Repend(*n);
            }
        }
        bodiesUnsorted = true;
    }
    if (!pendingColliders.empty()) {
        std::vector<ColliderNode*> list;
        // Swapped out first, so a node queued during the loop cannot upset the list being walked.
        list.swap(pendingColliders);
        for (ColliderNode* n : list) {
            if (n->collider && n->pending)
                Attach(*n);
        }
    }
    if (bodiesUnsorted)
        SortBodies();
    for (auto& b : bodies) {
        if (b->shapeDirty)
            RebuildBody(*b);
    }
    if (pendingJoints) {
        pendingJoints = false;
        for (auto& j : joints) {
            if (!j->constraint)
                TryCreateJoint(*j);
        }
    }
    graveyard.clear();
    deadShapes.clear();
    dirty = false;
}

// Takes in poses at most once for each pair of frame and step count; further calls end after the
// flush. The second flush handles work the sync itself raised.
void WorldImpl::SyncIfStale() {
    Flush();
    uint64_t frame = engine.Time().frameCount;
    if (frame == syncedFrame && stepCount == syncedStep)
        return;
    SyncPoses();
    Flush();
    // Stamped before the exits are delivered, so a callback that comes back here does not sync
    // again.
    syncedFrame = frame;
    syncedStep = stepCount;
    if (!deferredExits.empty()) {
        std::vector<ContactEvent> exits;
        exits.swap(deferredExits);
        contacts.Deliver(exits);
    }
}

BodyNode* WorldImpl::Ready(const Rigidbody& rb) {
    if (!rb.node_)
        return nullptr;
    Flush();
    // Read again after the flush instead of being kept from before it.
    BodyNode* b = rb.node_;
    if (!b || !b->inWorld)
        return nullptr;
    // Fields can be written directly, so the present settings are compared with those last applied
    // and the body is rebuilt only when they differ.
    if (ReadSettings(rb) != b->applied) {
        RebuildBody(*b);
        Flush();  // joints undone by the rebuild
    }
    return b;
}

void WorldImpl::Step(float dt) {
    Flush();
    // Bullet refreshes the bounds of every awake object as it steps, straight after this.
    boundsFollow = true;
    SyncPoses();
    boundsFollow = false;
    Flush();
    ++stepCount;
    contacts.BeginStep(stepCount);
    const btVector3 g = world.getGravity();
    for (auto& b : bodies) {
        // Cleared first, so that a body skipped below does not keep the flag from an earlier step.
        b->sweep = false;
        if (!b->inWorld || !b->applied.continuous || !b->applied.detect)
            continue;
        btRigidBody& body = *b->body;
        if (b->applied.kinematic) {
            // A kinematic body is swept from where the last step left it to where it is now, with
            // its present rotation along the whole path.
            btVector3 from = b->lastStepPose.getOrigin();
            b->sweepMotion = body.getWorldTransform().getOrigin() - from;
            b->sweepFrom = body.getWorldTransform();
            b->sweepFrom.setOrigin(from);
        } else {
            if (!body.isActive())
                continue;
            btVector3 v = body.getLinearVelocity();
            if (b->applied.gravity)
                v += g * dt;
            b->sweepFrom = body.getWorldTransform();
            // The expected move of this step: at 50 units a second and a step of 0.02 it is 1
            // unit, so a body 0.2 deep along that path is swept.
            b->sweepMotion = v * dt;
        }
        const btScalar length = b->sweepMotion.length();
        if (length < 1e-6f)
            continue;
        // A body that moves less than its own depth along the motion overlaps its last pose,
        // so discrete contacts see everything it passes.
        const btVector3 dir = b->sweepMotion / length;
        btScalar depth = b->minExtent;
        if (!b->po.compound && body.getCollisionShape()->isConvex()) {
            auto* shape = static_cast<const btConvexShape*>(body.getCollisionShape());
            // Vector times basis applies the transposed rotation, which turns the world direction
            // into the shape's own axes. The distance between the two support points is then the
            // depth: a box 1 long and 0.2 thick gives 1 moving lengthwise and 0.2 moving flat.
            const btVector3 local = dir * body.getWorldTransform().getBasis();
            depth =
                (shape->localGetSupportingVertex(local) - shape->localGetSupportingVertex(-local))
                    .dot(local);
        }
        b->sweep = length > depth;
    }
    for (auto& b : bodies) {
        // As Bullet does for the kinematic bodies it holds: their velocity is the last move.
        if (b->parked)
            b->body->saveKinematicState(dt);
        const float spinLimit = b->applied.maxAngularVelocity;
        if (spinLimit > 0 && b->inWorld && !b->applied.kinematic) {
            btVector3 w = b->body->getAngularVelocity();
            // Scales the spin and keeps its axis: a speed of 10 with a limit of 7 is multiplied by
            // 0.7.
            if (w.length2() > spinLimit * spinLimit)
                b->body->setAngularVelocity(w * (spinLimit / w.length()));
        }
    }
    // Zero sub-steps makes Bullet take one step of exactly dt, with no time carried over to the
    // next call.
    world.stepSimulation(dt, 0, dt);
    contacts.SweepContinuous();
    WriteBack();
    // Recorded after the step, as the start of the next kinematic sweep.
    for (auto& b : bodies) {
        if (b->inWorld)
            b->lastStepPose = b->body->getWorldTransform();
    }
    syncedFrame = engine.Time().frameCount;
    syncedStep = stepCount;
    if (!deferredExits.empty()) {
        std::vector<ContactEvent> exits;
        exits.swap(deferredExits);
        contacts.Deliver(exits);
    }
    contacts.Finish();
}

void WorldImpl::UnloadScene() {
    auto inScene = [](const Component* c) {
        return c && c->GetGameObject().Set() == ObjectSet::Scene;
    };
    contacts.ForgetIf([&](const ColliderNode* n) { return !n->collider || inScene(n->collider); });
    // Walking backwards suits removal by swapping: the node moved into the hole comes from the
    // end, which has already been looked at.
    for (size_t i = joints.size(); i-- > 0;) {
        if (i < joints.size() && inScene(joints[i]->joint))
            RemoveJoint(*joints[i]->joint);
    }
    for (size_t i = colliders.size(); i-- > 0;) {
        // Uses DropColliderNode and not RemoveCollider, so no exits are gathered for the colliders
        // that leave with the scene.
        if (i < colliders.size() && inScene(colliders[i]->collider))
            DropColliderNode(*colliders[i]);
    }
    for (size_t i = bodies.size(); i-- > 0;) {
        if (i < bodies.size() && bodies[i] && inScene(bodies[i]->rb))
            DropBodyNode(*bodies[i]);
    }
    // Only exits between two living objects that both outlast the scene are kept for later
    // delivery.
    std::erase_if(deferredExits, [&](const ContactEvent& e) {
        return !e.a || !e.b || inScene(e.a.Get()) || inScene(e.b.Get());
    });
    Flush();
}

// Climbs from the object itself, so with nested quiet roots the innermost one names the group; 0
// means no group.
uint64_t WorldImpl::GroupOf(const Transform& t) const {
    if (quietRoots.empty())
        return 0;
    for (const Transform* at = &t; at; at = at->Parent()) {
        const uint64_t id = at->GetGameObject().InstanceId();
        if (quietRoots.count(id))
            return id;
    }
    return 0;
}

void WorldImpl::QuietTriggersWithin(GameObject& root) {
    if (!quietRoots.insert(root.InstanceId()).second)
        return;
    // Parts already in the world go out and back in, so that their pairs are made again.
    for (Collider* c : root.GetComponentsInChildren<Collider>(true)) {
        ColliderNode* n = c->node_;
        // Without an owner the collider is not placed yet, so there are no pairs to undo.
        if (!n || !n->owner)
            continue;
        if (n->owner->body) {
            n->owner->body->shapeDirty = true;
            dirty = true;
        } else {
            Repend(*n);
        }
    }
}

int ColliderNode::Layer() const {
    return collider ? collider->GetGameObject().Layer() : 0;
}

WorldImpl& CurrentWorld() {
    return PhysicsWorld::Of(Engine::Current()).Impl();
}

// Unlike CurrentWorld, does not make a world when there is none, which suits callers that only
// want to remove something.
WorldImpl* CurrentWorldIfAny() {
    if (!Engine::HasCurrent())
        return nullptr;
    PhysicsWorld* w = PhysicsWorld::Find(Engine::Current());
    return w ? &w->Impl() : nullptr;
}

}  // namespace physics

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<physics::WorldImpl>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (PhysicsWorld* w = engine.GetSystem<PhysicsWorld>())
        return *w;
    return static_cast<PhysicsWorld&>(*engine.AddSystem(std::make_unique<PhysicsWorld>(engine)));
}

PhysicsWorld* PhysicsWorld::Find(Engine& engine) {
    return engine.GetSystem<PhysicsWorld>();
}

Vec3 PhysicsWorld::Gravity() const {
    return impl_->Gravity();
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    impl_->world.setGravity(physics::ToBt(gravity));
    // No flush comes first, so the list may still hold empty slots.
    for (auto& b : impl_->bodies) {
        if (b && b->inWorld)
            b->body->activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount)
        return;
    auto& m = impl_->layerMatrix;
    // Both rows change together to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 of row
    // 3 and bit 3 of row 5. The range test above also keeps the shifts within 32 bits.
    if (ignore) {
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    }
    impl_->allLayersCollide =
        std::all_of(m.begin(), m.end(), [](uint32_t row) { return row == ~0u; });
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount)
        return false;
    return !impl_->LayersCollide(a, b);
}

void PhysicsWorld::QuietTriggersWithin(GameObject& root) {
    impl_->QuietTriggersWithin(root);
}

int PhysicsWorld::CollisionObjectCount() const {
    // Pending additions are made first so that the count includes them.
    impl_->Flush();
    return impl_->world.getNumCollisionObjects();
}

int PhysicsWorld::ConstraintCount() const {
    impl_->Flush();
    return impl_->world.getNumConstraints();
}

void PhysicsWorld::FixedStep(float dt) {
    impl_->Step(dt);
}

void PhysicsWorld::BeforeSceneUnload() {
    impl_->UnloadScene();
}

}  // namespace bb
