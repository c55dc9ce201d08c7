// Character controller: collide-and-slide moves by capsule sweeps, with a step up, a slope
// limit and touch reports to the behaviours on its object.
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Engine.h"

namespace bb {
namespace {

using namespace physics;

// Moves an upright capsule by sweeps rather than forces. Move starts a Mover at the capsule's
// centre, pushes it out of overlaps, then runs Attempt, which goes up, sideways and down. Those
// passes stop a skin width short of what they hit and collect flags and touches in the Mover. Move
// stores the final position, velocity and flags before it reports touches, so receivers see the
// finished state. The collider is held as a Ref and looked up again at report time, so one that is
// gone by then is skipped.
struct Touch {
    Ref<Collider> collider;
    Vec3 point;
    Vec3 normal;
    Vec3 direction;
    float length;
};

/// One Move: the capsule's centre walks through up, side and down passes.
class Mover {
  public:
    // The cast relies on Shape() giving a capsule, which is convex. The skin has a floor of 0.001
    // so some gap remains even when skinWidth is 0.
    Mover(WorldImpl& w, CharacterController& cc, ColliderNode& node, const Vec3& start)
        : pos(start),
          w_(w),
          cc_(cc),
          node_(node),
          shape_(static_cast<btConvexShape*>(node.shape.get())),
          skin_(std::max(cc.skinWidth, 0.001f)),
          cosLimit_(std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * Math::Deg2Rad)),
          layer_(cc.GetGameObject().Layer()) {}

    /// Pushes the capsule out of anything that overlaps it or sits closer than half the skin.
    void Depenetrate();
    /// Lifts by `lift`, slides sideways, then settles down. True when that climbed onto a
    /// slope too steep to walk (the caller then tries again without the lift).
    bool Attempt(const Vec3& horizontal, float vertical, float lift);

    Vec3 pos;
    CollisionFlags flags = CollisionFlags::None;
    std::vector<Touch> touches;

  private:
    struct Hit {
        bool hit = false;
        float distance = 0;
        Vec3 point{0};
        Vec3 normal{0};
        ColliderNode* node = nullptr;
    };

    // Used by both the sweeps and the overlap push, so the two agree on what is solid.
    bool Blocks(const ColliderNode* n) const {
        return n && n != &node_ && n->collider && !n->trigger &&
               w_.LayersCollide(layer_, n->Layer()) &&
               !n->collider->GetTransform().IsChildOf(cc_.GetTransform());
    }
    // The y of a unit normal is the cosine of the slope. With a limit of 45 degrees (0.707), a 40
    // degree slope (0.766) passes and a 50 degree one (0.643) does not; the small margin admits a
    // slope right at the limit.
    bool Walkable(const Vec3& n) const { return n.y >= cosLimit_ - 1e-4f; }
    Hit Sweep(const Vec3& dir, float dist) const;
    Vec3 SurfaceNormal(const Hit& h) const;
    float MoveStraight(const Vec3& dir, float dist, CollisionFlags flag, Hit* out);
    void Slide(Vec3 motion);
    void Record(const Hit& h, const Vec3& dir, float length) {
        touches.push_back({h.node->collider, h.point, h.normal, dir, length});
    }

    WorldImpl& w_;
    CharacterController& cc_;
    ColliderNode& node_;
    btConvexShape* shape_;
    float skin_;
    float cosLimit_;
    int layer_;
};

Mover::Hit Mover::Sweep(const Vec3& dir, float dist) const {
    const Quat upright(1, 0, 0, 0);
    SweepCollector cb(node_.own.get());
    w_.world.convexSweepTest(shape_, Pose(pos, upright), Pose(pos + dir * dist, upright), cb, 0);
    Hit best;
    // Goes through the hits in order, since the nearest may be one that does not block.
    for (const SweepHit& h : cb.Sorted()) {
        if (!Blocks(h.node))
            continue;
        Vec3 n = ToVec(h.normal);
        float len = glm::length(n);
        if (len < 1e-6f)
            continue;
        n /= len;
        // Without this test a floor the capsule already touches would stop a slide along it.
        if (glm::dot(n, dir) > -1e-4f)
            continue;  // grazing or moving away
        best = {true, h.fraction * dist, ToVec(h.point), n, h.node};
        break;
    }
    return best;
}

Vec3 Mover::SurfaceNormal(const Hit& h) const {
    // On an edge the capsule's contact normal leans over; the face just beyond the contact,
    // seen from above, tells a ledge top from a slope.
    Vec3 away(h.point.x - pos.x, 0, h.point.z - pos.z);
    const float len = glm::length(away);
    const btCollisionObject* o = h.node->owner ? h.node->owner->object : nullptr;
    // A contact straight above or below the centre gives no sideways direction to probe, so its
    // own normal is used.
    if (len < 1e-4f || !o)
        return h.normal;
    const Quat none(1, 0, 0, 0);
    // The ray starts 0.01 beyond the contact and runs from 0.05 above it to 0.05 below. On a ledge
    // it meets the flat top; on a slope it meets the slope again. Only the object that was hit is
    // tested, and a miss falls back to the contact normal.
    const Vec3 from = h.point + away / len * 0.01f + Vec3(0, 0.05f, 0);
    const Vec3 to = from - Vec3(0, 0.1f, 0);
    btCollisionWorld::ClosestRayResultCallback cb(ToBt(from), ToBt(to));
    btCollisionWorld::rayTestSingle(Pose(from, none), Pose(to, none),
                                    const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                    o->getWorldTransform(), cb);
    return cb.hasHit() ? ToVec(cb.m_hitNormalWorld.normalized()) : h.normal;
}

float Mover::MoveStraight(const Vec3& dir, float dist, CollisionFlags flag, Hit* out) {
    // Looks a skin width past the goal, so the gap holds even when the move would end just short
    // of a surface. With dist 0.3, skin 0.08 and a hit at 0.35, travel is 0.27. A hit closer than
    // the skin gives 0, not a move backwards.
    Hit h = Sweep(dir, dist + skin_);
    float travel = dist;
    if (h.hit) {
        travel = std::clamp(h.distance - skin_, 0.0f, dist);
        flags |= flag;
        Record(h, dir, dist);
    }
    pos += dir * travel;
    if (out)
        *out = h;
    return travel;
}

void Mover::Slide(Vec3 motion) {
    Vec3 previous(0);
    // Each round goes up to one surface and turns the rest of the motion along it; what is left
    // after five rounds is dropped.
    for (int i = 0; i < 5; ++i) {
        float len = glm::length(motion);
        if (len < 1e-6f)
            return;
        Vec3 dir = motion / len;
        Hit h = Sweep(dir, len + skin_);
        if (!h.hit) {
            pos += motion;
            return;
        }
        float travel = std::clamp(h.distance - skin_, 0.0f, len);
        pos += dir * travel;
        flags |= CollisionFlags::Sides;
        Record(h, dir, len);
        motion = dir * (len - travel);
        Vec3 n = h.normal;
        if (!Walkable(n)) {
            // Too steep to walk: it acts as an upright wall, so sliding never climbs it.
            Vec3 flat(n.x, 0, n.z);
            if (glm::length(flat) > 1e-4f)
                n = glm::normalize(flat);
        }
        // Takes away only the part that goes into the surface. A level motion (1, 0, 0) against a
        // walkable slope with normal (-0.6, 0.8, 0) becomes (0.64, 0.48, 0), which climbs it.
        motion -= n * glm::dot(motion, n);
        if (i > 0 && glm::dot(motion, previous) < 0) {
            // In a corner: follow the crease between the two surfaces.
            Vec3 crease = glm::cross(previous, n);
            float cl = glm::length(crease);
            // Two upright walls meet in a vertical crease, along which a level motion has no part,
            // so the capsule stops. Almost parallel normals give no usable crease and also end the
            // motion.
            motion = cl > 1e-4f ? crease / cl * glm::dot(motion, crease / cl) : Vec3(0);
        }
        previous = n;
    }
}

void Mover::Depenetrate() {
    struct Deepest : btCollisionWorld::ContactResultCallback {
        const Mover* mover;
        const btCollisionObject* self;
        bool found = false;
        float distance = 0;
        btVector3 push{0, 0, 0};
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int index0, const btCollisionObjectWrapper* w1, int,
                                 int index1) override {
            // Bullet may pass the capsule as either object, so the other side's child index and
            // the sign of the normal depend on this.
            const bool selfFirst = w0->getCollisionObject() == self;
            PhysObject* po =
                ObjectOf(selfFirst ? w1->getCollisionObject() : w0->getCollisionObject());
            if (!po || !mover->Blocks(po->Child(selfFirst ? index1 : index0)))
                return 0;
            // Overlap gives a negative distance, so the smallest one is the deepest contact.
            if (!found || cp.getDistance() < distance) {
                found = true;
                distance = cp.getDistance();
                // The normal points from the second object towards the first.
                push = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            }
            return 0;
        }
    };
    // Moves stop at the full skin, so a capsule resting there is not pushed again at the next
    // move.
    const float gap = 0.5f * skin_;
    for (int i = 0; i < 4; ++i) {
        // The contact test reads the object's own transform, so it has to follow pos in each
        // round.
        node_.own->setWorldTransform(Pose(pos, Quat(1, 0, 0, 0)));
        Deepest cb;
        cb.mover = this;
        cb.self = node_.own.get();
        cb.m_closestDistanceThreshold = gap;
        w_.world.contactTest(node_.own.get(), cb);
        if (!cb.found || cb.distance >= gap)
            return;
        // With a skin of 0.08 the gap is 0.04: a contact 0.01 deep pushes by 0.05, one 0.03 away
        // by 0.01.
        pos += ToVec(cb.push) * (gap - cb.distance);
    }
}

bool Mover::Attempt(const Vec3& horizontal, float vertical, float lift) {
    const Vec3 start = pos;
    const float up = lift + std::max(vertical, 0.0f);
    const float lifted = up > 0 ? MoveStraight(Math::Up, up, CollisionFlags::Above, nullptr) : 0;
    // Only the step's share of the rise is given back later. With lift 0.3 and vertical 0.2 in
    // free space, the capsule rises 0.5 and sinks 0.3, keeping the 0.2 asked for. Under a low
    // ceiling it sinks no more than it rose.
    const float stepLift = std::min(lifted, lift);
    Slide(horizontal);
    const float down = stepLift + std::max(-vertical, 0.0f);
    Hit ground;
    // Only this pass can set Below, and with it grounded_. A level move without a lift has no down
    // pass and leaves the controller not grounded.
    if (down > 0)
        MoveStraight(-Math::Up, down, CollisionFlags::Below, &ground);
    return lift > 0 && ground.hit && pos.y > start.y + 1e-4f && !Walkable(SurfaceNormal(ground));
}

}  // namespace

BB_REFLECT(CharacterController) {
    r.Field("radius", &CharacterController::radius);
    r.Field("height", &CharacterController::height);
    r.Field("stepOffset", &CharacterController::stepOffset);
    r.Field("slopeLimit", &CharacterController::slopeLimit);
    r.Field("skinWidth", &CharacterController::skinWidth);
    r.Field("minMoveDistance", &CharacterController::minMoveDistance);
}

ColliderShape CharacterController::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = 1;
    return s;
}

CollisionFlags CharacterController::Move(const Vec3& motion) {
    if (!IsActiveAndEnabled())
        return CollisionFlags::None;
    WorldImpl& w = CurrentWorld();
    w.SyncIfStale();
    ColliderNode* n = node_;
    if (!n || !n->own || n->owner != &n->self)
        return CollisionFlags::None;
    if (glm::length(motion) < minMoveDistance)
        return CollisionFlags::None;

    Transform& t = GetTransform();
    // Holds the centre's offset with the object's rotation and scale applied; it is taken off
    // again when the position is written back.
    const Vec3 offset = t.TransformPoint(center) - t.Position();
    const Vec3 start = t.Position() + offset;
    Mover m(w, *this, *n, start);
    m.Depenetrate();
    const Vec3 horizontal(motion.x, 0, motion.z);
    // Uses the grounding left by the previous move, so a capsule in the air gets no step lift.
    const bool step = grounded_ && stepOffset > 0 && glm::length(horizontal) > 1e-6f;
    const Vec3 before = m.pos;
    if (m.Attempt(horizontal, motion.y, step ? stepOffset : 0)) {
        // The second try starts from the pushed-out position, and the flags and touches of the
        // dropped try must not reach the receivers.
        m.pos = before;
        m.flags = CollisionFlags::None;
        m.touches.clear();
        m.Attempt(horizontal, motion.y, 0);
    }

    t.SetPosition(m.pos - offset);
    // Physics gets the new pose and bounds at once, so queries later in the same frame find the
    // capsule where it now stands.
    n->own->setWorldTransform(Pose(m.pos, Quat(1, 0, 0, 0)));
    w.world.updateSingleAabb(n->own.get());
    n->watch.Capture(t, nullptr);
    const float dt = Time::DeltaTime();
    // Measured from the position before the push out of overlaps, so that push counts as well.
    velocity_ = dt > 0 ? (m.pos - start) / dt : Vec3(0);
    flags_ = m.flags;
    grounded_ = HasFlags(flags_, CollisionFlags::Below);

    // Touch reports, once per collider, after the move is complete.
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& c : GetGameObject().Components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && dynamic_cast<ControllerHitReceiver*>(b))
            receivers.emplace_back(b);
    }
    std::vector<const Collider*> told;
    for (const Touch& touch : m.touches) {
        Collider* c = touch.collider.Get();
        // The first touch of a collider is the one reported; later ones in the same move are
        // dropped.
        if (!c || std::find(told.begin(), told.end(), c) != told.end())
            continue;
        told.push_back(c);
        ControllerColliderHit hit;
        hit.controller = this;
        hit.collider = c;
        hit.rigidbody = c->AttachedRigidbody();
        hit.gameObject = &c->GetGameObject();
        hit.point = touch.point;
        hit.normal = touch.normal;
        hit.moveDirection = touch.direction;
        hit.moveLength = touch.length;
        for (Ref<Behaviour>& r : receivers) {
            Behaviour* b = r.Get();
            if (b && b->IsActiveAndEnabled()) {
                dynamic_cast<ControllerHitReceiver*>(b)->OnControllerColliderHit(hit);
            }
        }
    }
    return flags_;
}

}  // namespace bb
