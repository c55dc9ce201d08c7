// Bullet-side state of the physics world; only the sources in this folder include it.
#pragma once

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/OverlapAlgorithm.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace bb::physics {

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 ToVec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform Pose(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

enum class Motion : uint8_t { Static, Kinematic, Dynamic };

/// The local poses and parents of a transform and its ancestors (up to a stop), so that a
/// change anywhere along the chain is seen without computing world matrices.
class TransformWatch {
  public:
    enum class Change { None, Pose, Parent };
    void Capture(const Transform& from, const Transform* stop);
    Change Check() const;
    /// The watched transform itself (null for an empty chain), for fetching ahead.
    const Transform* Head() const { return count_ > 0 ? first_.t : nullptr; }

  private:
    struct Link {
        const Transform* t = nullptr;
        const Transform* parent = nullptr;
        Vec3 p{0};
        Quat r{1, 0, 0, 0};
        Vec3 s{1};
        void Take(const Transform& from);
        bool Same(const Transform& now) const;
    };
    // Most chains are one or two links long: the first lives inline.
    Link first_;
    std::vector<Link> rest_;
    size_t count_ = 0;
};

/// The collider fields a shape was built from; a difference means a rebuild.
struct ShapeKey {
    ColliderShape shape;
    Vec3 center{0};
    size_t meshVertices = 0;
    size_t meshIndices = 0;
    uint32_t meshVersion = 0;
    bool operator==(const ShapeKey&) const = default;
};

struct BodyNode;
struct ColliderNode;
struct JointNode;
struct WorldImpl;

/// One Bullet collision object and the colliders it is made of (by compound child index).
struct PhysObject {
    btCollisionObject* object = nullptr;
    Motion motion = Motion::Static;
    BodyNode* body = nullptr;
    std::vector<ColliderNode*> children;
    bool compound = false;
    bool anyTrigger = false;
    bool allTrigger = false;
    uint64_t group = 0;  // the quiet root it stands under (its object id), or 0

    ColliderNode* Child(int index) const {
        if (!compound)
            return children.empty() ? nullptr : children[0];
        return index >= 0 && index < static_cast<int>(children.size())
                   ? children[static_cast<size_t>(index)]
                   : nullptr;
    }
};

inline PhysObject* ObjectOf(const btCollisionObject* o) {
    return o ? static_cast<PhysObject*>(o->getUserPointer()) : nullptr;
}

/// A collider in the world: part of a body, or the one collider of its own static or
/// controller object. `collider` is null once the component has left.
struct ColliderNode {
    // What every step reads comes first, so that it sits in the first few cache lines.
    Collider* collider = nullptr;
    PhysObject* owner = nullptr;  // null while waiting to be placed
    bool isController = false;
    bool isMesh = false;
    bool isBox = false;
    bool pending = false;
    bool trigger = false;
    TransformWatch watch;  // up to the body's transform (exclusive), or to the root
    ShapeKey key;
    Vec3 scale{1};
    float volume = 1;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    btTransform local = btTransform::getIdentity();  // pose in the body frame
    std::unique_ptr<btCollisionObject> own;          // static colliders and controllers
    PhysObject self;
    size_t slot = 0;
    // The other sides of the contact pairs it is in, so that leaving the world finds its pairs
    // without a search.
    mutable std::vector<const ColliderNode*> partners;

    int Layer() const;
};

struct BodySettings {
    float mass = 1;
    bool kinematic = false;
    bool gravity = true;
    float drag = 0;
    float angularDrag = 0;
    bool freezeX = false, freezeY = false, freezeZ = false;
    bool detect = true;
    bool continuous = false;
    float maxAngularVelocity = 0;
    bool operator==(const BodySettings&) const = default;
};

BodySettings ReadSettings(const Rigidbody& rb);
ShapeKey KeyOf(const ColliderNode& n);
/// True while the collider's fields still match the shape built from them.
bool KeyMatches(const ColliderNode& n);

struct BodyNode {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    PhysObject po;
    btTransform com = btTransform::getIdentity();  // body frame within the object's frame
    TransformWatch watch;
    BodySettings applied;
    bool inWorld = false;
    // Built and following its transform, but not handed to Bullet: a kinematic body that can
    // touch nothing (no colliders, or detection off) and holds no dynamic body by a joint.
    bool parked = false;
    bool shapeDirty = true;
    int depth = 0;
    Vec3 scale{1};
    Vec3 poseP{0};  // object pose last exchanged with the transform
    Quat poseR{1, 0, 0, 0};
    bool wasActive = true;
    bool movePos = false, moveRot = false;
    Vec3 targetP{0};
    Quat targetR{1, 0, 0, 0};
    std::vector<JointNode*> joints;
    float minExtent = 1;
    bool sweep = false;  // swept this step
    btTransform sweepFrom = btTransform::getIdentity();
    btVector3 sweepMotion{0, 0, 0};
    btTransform lastStepPose = btTransform::getIdentity();
    size_t slot = 0;
};

struct JointNode {
    CharacterJoint* joint = nullptr;
    BodyNode* a = nullptr;
    BodyNode* b = nullptr;  // null: fixed to the world
    std::unique_ptr<btTypedConstraint> constraint;
    bool hadConnected = false;
    size_t slot = 0;
};

/// One hit of a swept convex shape.
struct SweepHit {
    float fraction;
    ColliderNode* node;
    btVector3 point;
    btVector3 normal;  // from the hit collider towards the swept shape
};

/// Collects every collider a swept shape meets (not only the nearest), skipping one object.
class SweepCollector : public btCollisionWorld::ConvexResultCallback {
  public:
    explicit SweepCollector(const btCollisionObject* skip) : skip_(skip) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override;
    /// Hits sorted nearest first.
    std::vector<SweepHit>& Sorted();

    std::vector<SweepHit> hits;

  private:
    const btCollisionObject* skip_;
};

/// A contact change waiting to be told to both sides.
struct ContactEvent {
    enum class Kind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
    Kind kind = Kind::TriggerEnter;
    const ColliderNode* keyA = nullptr;
    const ColliderNode* keyB = nullptr;
    uint64_t serial = 0;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    Vec3 point{0};
    Vec3 normal{0};  // from b towards a
    Vec3 velocityA{0}, velocityB{0};
};

/// Which collider pairs touch, step by step, and the enter/exit calls that follow.
class ContactTracker {
  public:
    explicit ContactTracker(WorldImpl& world) : w_(world) {}
    void BeginStep(uint64_t step) { step_ = step; }
    /// Reads Bullet's contact manifolds before the solver runs; drops points that must not
    /// push (ignored layers, trigger children of mixed bodies).
    void Scan(btDispatcher& dispatcher);
    /// Swept tests of continuous bodies over this step's motion.
    void SweepContinuous();
    /// Ends the step: pairs not seen any more exit, new ones enter; delivers both.
    void Finish();
    /// Drops every pair of a node; returns the exits owed (deliver them once the node is out).
    std::vector<ContactEvent> Forget(const ColliderNode* node, bool notify);
    /// Drops pairs silently where either side matches.
    template <class Pred>
    void ForgetIf(Pred pred) {
        for (auto it = pairs_.begin(); it != pairs_.end();) {
            if (pred(it->first.a) || pred(it->first.b)) {
                it = Erase(it);
            } else {
                ++it;
            }
        }
    }
    void Deliver(std::vector<ContactEvent>& events);
    size_t PairCount() const { return pairs_.size(); }

  private:
    struct Key {
        const ColliderNode* a;
        const ColliderNode* b;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            uint64_t x = reinterpret_cast<uintptr_t>(k.a) * 0x9E3779B97F4A7C15ull;
            x ^= reinterpret_cast<uintptr_t>(k.b) + (x >> 31);
            return static_cast<size_t>(x ^ (x >> 29));
        }
    };
    struct Record {
        uint64_t serial;
        uint64_t seen;
        bool trigger;
        bool delivered;
    };
    using PairMap = std::unordered_map<Key, Record, KeyHash>;
    static void Unlink(const ColliderNode* from, const ColliderNode* partner) {
        auto& list = from->partners;
        auto at = std::find(list.begin(), list.end(), partner);
        *at = list.back();
        list.pop_back();
    }
    PairMap::iterator Erase(PairMap::iterator it) {
        Unlink(it->first.a, it->first.b);
        Unlink(it->first.b, it->first.a);
        return pairs_.erase(it);
    }
    void Touch(ColliderNode* x, ColliderNode* y, bool trigger, float distance,
               const btVector3& point, const btVector3& normalYtoX);
    ContactEvent MakeEvent(ContactEvent::Kind kind, const Key& key, const Record& rec) const;
    void StopAt(BodyNode& b, float fraction, const btVector3& normal);

    WorldImpl& w_;
    PairMap pairs_;
    std::vector<ContactEvent> entered_;
    uint64_t step_ = 0;
    uint64_t serial_ = 0;
};

/// Skips narrow-phase work for pairs whose layers do not collide, and gives pairs with a
/// trigger (and overlap queries) the cheaper overlap-only test.
class LayerDispatcher : public btCollisionDispatcher {
  public:
    LayerDispatcher(btCollisionConfiguration* config, const WorldImpl& world)
        : btCollisionDispatcher(config), w_(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a,
                                        const btCollisionObjectWrapper* b,
                                        btPersistentManifold* shared,
                                        ebtDispatcherQueryType type) override;
    /// While set, closest-point queries only need to know whether shapes overlap.
    bool overlapQuery = false;

  private:
    const WorldImpl& w_;
    OverlapAlgorithm::CreateFunc overlapOnly_;
};

/// Decides which broadphase pairs exist at all: never two static objects, two objects that are
/// not dynamic only when one of them has a trigger, and never a trigger and another part under
/// the same quiet root.
class PairFilter : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

/// Bullet's world with a look at the contacts between collision detection and the solver.
class SteppingWorld : public btDiscreteDynamicsWorld {
  public:
    SteppingWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                  btCollisionConfiguration* c, ContactTracker& tracker)
        : btDiscreteDynamicsWorld(d, b, s, c), tracker_(tracker) {}
    void solveConstraints(btContactSolverInfo& info) override {
        tracker_.Scan(*getDispatcher());
        btDiscreteDynamicsWorld::solveConstraints(info);
    }

  private:
    ContactTracker& tracker_;
};

struct WorldImpl {
    explicit WorldImpl(Engine& engine);
    ~WorldImpl();

    // Registration, called by the components as they are enabled and disabled.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddJoint(CharacterJoint& j);
    void RemoveJoint(CharacterJoint& j);

    /// Makes pending additions and rebuilds (cheap when there are none).
    void Flush();
    /// Before a query: flush, and pick up transform changes once per frame and step.
    void SyncIfStale();
    /// The body of `rb` made current (fields applied), or null when it is not in the world.
    BodyNode* Ready(const Rigidbody& rb);
    void Step(float dt);
    void UnloadScene();

    bool LayersCollide(int a, int b) const {
        return (layerMatrix[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u;
    }
    Vec3 Gravity() const { return ToVec(world.getGravity()); }

    // Placement and rebuilding (PhysicsSync.cpp).
    BodyNode* NearestBody(const Collider& c) const;
    void Attach(ColliderNode& n);
    void Detach(ColliderNode& n);
    void Repend(ColliderNode& n);
    bool BuildShape(ColliderNode& n);
    void RebuildBody(BodyNode& b);
    /// Puts the body where its transform now is (keeping its velocity).
    void Teleport(BodyNode& b);
    /// Follows a moved part of a compound without rebuilding the body.
    void MoveChild(BodyNode& b, ColliderNode& n);
    void ApplySettings(BodyNode& b, const BodySettings& s);
    /// Hands the built body to Bullet, or parks it when it can touch nothing.
    void PlaceBody(BodyNode& b);
    /// Hands the body to Bullet, in the group its collision detection asks for.
    void AddToBullet(BodyNode& b);
    void Unpark(BodyNode& b);
    /// Unparks the kinematic partners a dynamic body now swings from.
    void UnparkPartners(const BodyNode& b);
    void TryCreateJoint(JointNode& j);
    void DestroyJoint(JointNode& j);
    void SyncPoses();
    void WriteBack();
    void SortBodies();
    btTransform ColliderWorldPose(const ColliderNode& n) const;
    void DropColliderNode(ColliderNode& n);
    void DropBodyNode(BodyNode& b);
    void CloseBodyGaps();
    /// The nearest quiet root at or above `t` (its object id), or 0.
    uint64_t GroupOf(const Transform& t) const;
    void QuietTriggersWithin(GameObject& root);

    Engine& engine;
    std::array<uint32_t, 32> layerMatrix;
    bool allLayersCollide = true;
    btDefaultCollisionConfiguration config;
    LayerDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    ContactTracker contacts;
    SteppingWorld world;
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderNode>> colliders;
    // Parents before children once sorted; a body that left leaves a gap until the next flush.
    std::vector<std::unique_ptr<BodyNode>> bodies;
    std::vector<std::unique_ptr<JointNode>> joints;
    std::vector<ColliderNode*> pendingColliders;
    std::vector<BodyNode*> newBodies;
    std::vector<std::unique_ptr<ColliderNode>> graveyard;       // freed at the next flush
    std::vector<std::unique_ptr<btCollisionShape>> deadShapes;  // ditto
    std::vector<ContactEvent> deferredExits;
    std::unordered_set<uint64_t> quietRoots;  // ids of objects whose parts trigger no pairs
    bool dirty = false;
    bool boundsFollow = false;  // awake bodies need no bounds update of their own now
    bool bodiesUnsorted = false;
    bool bodiesHaveGaps = false;
    bool pendingJoints = false;
    uint64_t stepCount = 0;
    uint64_t syncedFrame = ~0ull;
    uint64_t syncedStep = ~0ull;
};

/// The world of the current engine (created on demand).
WorldImpl& CurrentWorld();
/// The world of the current engine if there is one, without creating it.
WorldImpl* CurrentWorldIfAny();

}  // namespace bb::physics
