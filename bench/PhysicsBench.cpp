// Physics step cost: 200 boxes and 100 arrows over a 64 x 64 ground of box colliders, through
// our components and engine frame, against the same scene written straight on Bullet.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"

namespace {

using namespace bb;

// Builds one scene twice, as OurScene and as BulletScene, and times a single physics step of each.
// The start functions below feed both scenes, so matching bodies begin a cycle with the same
// positions and velocities. RunSteps drives either scene through CycleOver, Reset, Step and Probe,
// and resets it once 150 steps have passed. The ratio benchmark instead steps both scenes in turn
// inside one loop and times each Step by itself. Sizes and masses are written out separately in
// the two scenes, so a change to one has to be repeated in the other.
constexpr int kGround = 64;
constexpr int kBoxes = 200;
constexpr int kArrows = 100;
constexpr int kCycle = 150;  // steps before the scene is put back (boxes settle, arrows land)
constexpr float kStep = 0.02f;

// Four layers of 50 boxes, ten along x and five along z. Box 73 is column 3, row 2, layer 1 and
// starts at (-3.2, 3, -7.5). Each layer is shifted 0.3 in z, so a box falls off centre onto the
// one below.
Vec3 BoxStart(int i) {
    return {-9.5f + static_cast<float>(i % 10) * 2.1f, 1.5f + static_cast<float>(i / 50) * 1.5f,
            -12 + static_cast<float>((i / 10) % 5) * 2.1f + static_cast<float>(i / 50) * 0.3f};
}
// Twenty columns of five arrows, just inside the ground's edge at x = -32. Arrow 7 starts at
// height 2 and z = -10.8.
Vec3 ArrowStart(int i) {
    return {-30, 1 + static_cast<float>(i % 5) * 0.5f, -12 + static_cast<float>(i / 5) * 1.2f};
}
// Dividing by kArrows - 1 spreads the speeds from exactly 30 for arrow 0 to 60 for arrow 99. The
// fastest covers 60 * 0.02 = 1.2 in a step, more than the width of a ground block, so arrows need
// continuous collision.
Vec3 ArrowVelocity(int i) {
    return {30 + 30 * static_cast<float>(i) / (kArrows - 1), 2, 0};
}

/// The scene through our engine: ground blocks, boxes and arrows as components.
class OurScene {
  public:
    OurScene() {
        Log::SetEchoToStderr(false);
        PhysicsWorld::Of(engine_);
        for (int x = 0; x < kGround; ++x) {
            for (int z = 0; z < kGround; ++z) {
                GameObject* block = engine_.CreateObject("Block");
                // Centres run from -31.5 to 31.5, and the height of -0.5 puts the top of a unit
                // block at y = 0.
                block->GetTransform().SetPosition(
                    {static_cast<float>(x) - 31.5f, -0.5f, static_cast<float>(z) - 31.5f});
                // No Rigidbody is added here; the counterpart in BulletScene is a body of mass 0.
                block->AddComponent<BoxCollider>();
            }
        }
        for (int i = 0; i < kBoxes; ++i) {
            GameObject* box = engine_.CreateObject("Box");
            box->AddComponent<BoxCollider>();
            boxes_.push_back(box->AddComponent<Rigidbody>());
        }
        for (int i = 0; i < kArrows; ++i) {
            GameObject* arrow = engine_.CreateObject("Arrow");
            // This is the full size, while Bullet takes half extents: 0.6 here is 0.3 in
            // arrowShape_.
            arrow->AddComponent<BoxCollider>()->size = {0.6f, 0.05f, 0.05f};
            Rigidbody* rb = arrow->AddComponent<Rigidbody>();
            rb->mass = 0.05f;
            rb->continuous = true;
            arrows_.push_back(rb);
        }
        // Boxes and arrows have no start pose until this call, so no frame may run before it.
        Reset();
    }
    void Reset() {
        for (int i = 0; i < kBoxes; ++i) {
            boxes_[i]->GetTransform().SetPositionAndRotation(BoxStart(i), Quat(1, 0, 0, 0));
            boxes_[i]->SetVelocity(Vec3(0));
            boxes_[i]->SetAngularVelocity(Vec3(0));
        }
        for (int i = 0; i < kArrows; ++i) {
            arrows_[i]->GetTransform().SetPositionAndRotation(ArrowStart(i), Quat(1, 0, 0, 0));
            arrows_[i]->SetVelocity(ArrowVelocity(i));
            arrows_[i]->SetAngularVelocity(Vec3(0));
        }
        engine_.RunOneFrame(0);  // picks up the teleports without stepping
        steps_ = 0;
    }
    // Tests for equality, so it has to be asked before each Step; a step beyond 150 would leave it
    // false until the next Reset.
    bool CycleOver() const { return steps_ == kCycle; }
    void Step() {
        engine_.RunOneFrame(kStep);
        ++steps_;
    }
    float Probe() const { return boxes_[0]->GetTransform().Position().y; }

  private:
    Engine engine_;
    std::vector<Rigidbody*> boxes_;
    std::vector<Rigidbody*> arrows_;
    int steps_ = 0;
};

/// The same scene written directly on Bullet, with the same world settings.
class BulletScene {
  public:
    BulletScene()
        : dispatcher_(&config_),
          world_(&dispatcher_, &broadphase_, &solver_, &config_),
          block_(btVector3(0.5f, 0.5f, 0.5f)),
          arrowShape_(btVector3(0.3f, 0.025f, 0.025f)) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        // Bullet then refreshes bounds for active bodies only and skips the 4,096 resting ground
        // blocks in each step.
        world_.setForceUpdateAllAabbs(false);
        for (int x = 0; x < kGround; ++x) {
            for (int z = 0; z < kGround; ++z) {
                // Mass 0 makes the body static. Without a motion state, the pose is read from and
                // written to the body itself.
                btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &block_);
                info.m_startWorldTransform.setOrigin(
                    btVector3(static_cast<float>(x) - 31.5f, -0.5f, static_cast<float>(z) - 31.5f));
                statics_.push_back(std::make_unique<btRigidBody>(info));
                world_.addRigidBody(statics_.back().get());
            }
        }
        btVector3 inertia;
        // For mass 1 and side 1 this gives 1/12 * (1 + 1), about 0.167 on each axis. A body built
        // without it would not turn when hit.
        block_.calculateLocalInertia(1, inertia);
        for (int i = 0; i < kBoxes; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &block_, inertia);
            bodies_.push_back(std::make_unique<btRigidBody>(info));
            world_.addRigidBody(bodies_.back().get());
        }
        // A box shape takes its margin out of its own core, so the outer size stays. The margin
        // must be below the half thickness: 0.025 - 0.006 leaves a core of 0.019.
        arrowShape_.setMargin(0.006f);
        arrowShape_.calculateLocalInertia(0.05f, inertia);
        for (int i = 0; i < kArrows; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(0.05f, nullptr, &arrowShape_, inertia);
            auto arrow = std::make_unique<btRigidBody>(info);
            // Bullet sweeps a body that moves further than this in one step; even the slowest
            // arrow starts with 0.6. The swept sphere's radius of 0.02 fits inside the half
            // thickness of 0.025.
            arrow->setCcdMotionThreshold(0.025f);
            arrow->setCcdSweptSphereRadius(0.02f);
            world_.addRigidBody(arrow.get());
            // Moving the unique_ptr keeps the body's address, so the pointer the world already
            // holds stays valid. Arrows follow the boxes, at indices 200 to 299, which Reset
            // relies on.
            bodies_.push_back(std::move(arrow));
        }
        // Bullet scales spin by (1 - damping) to the power of the time step, so about 99.9% is
        // left after 0.02 s.
        for (auto& b : bodies_)
            b->setDamping(0, 0.0488f);  // our default angular drag
        poses_.resize(bodies_.size());
        Reset();
    }
    ~BulletScene() {
        // The body vectors are declared after world_ and so are destroyed before it. Removing the
        // bodies first keeps the world from reaching freed ones.
        for (auto& b : bodies_)
            world_.removeRigidBody(b.get());
        for (auto& b : statics_)
            world_.removeRigidBody(b.get());
    }
    void Reset() {
        for (int i = 0; i < kBoxes + kArrows; ++i) {
            Vec3 p = i < kBoxes ? BoxStart(i) : ArrowStart(i - kBoxes);
            Vec3 v = i < kBoxes ? Vec3(0) : ArrowVelocity(i - kBoxes);
            btRigidBody& b = *bodies_[static_cast<size_t>(i)];
            btTransform t(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            b.setWorldTransform(t);
            // The interpolation pose is stored separately and would otherwise still be the one
            // from before the teleport.
            b.setInterpolationWorldTransform(t);
            b.setLinearVelocity(btVector3(v.x, v.y, v.z));
            b.setAngularVelocity(btVector3(0, 0, 0));
            // Settled boxes may be asleep, and setting a velocity does not wake them.
            b.activate(true);
            world_.updateSingleAabb(&b);
        }
        steps_ = 0;
    }
    bool CycleOver() const { return steps_ == kCycle; }
    void Step() {
        // With 0 as the maximum of substeps, Bullet takes exactly one step of the given length and
        // carries no leftover time over.
        world_.stepSimulation(kStep, 0, kStep);
        // What a game needs back each step: the poses of moving bodies and who touches whom.
        for (size_t i = 0; i < bodies_.size(); ++i) {
            // A sleeping body does not move, so the pose copied earlier still holds.
            if (bodies_[i]->isActive())
                poses_[i] = bodies_[i]->getWorldTransform();
        }
        int touching = 0;
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
            // A manifold can exist for a pair whose bounds overlap without contact, so only those
            // with contact points count.
            touching += dispatcher_.getManifoldByIndexInternal(i)->getNumContacts() > 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(touching);
        ++steps_;
    }
    float Probe() const { return bodies_[0]->getWorldTransform().getOrigin().y(); }

  private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btBoxShape block_;
    btBoxShape arrowShape_;
    std::vector<std::unique_ptr<btRigidBody>> statics_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btTransform> poses_;
    int steps_ = 0;
};

// Building the scene is outside the timed loop and resets are paused out of it. With 3,000
// iterations there are 19 resets here, after the one in the constructor.
template <class Scene>
void RunSteps(benchmark::State& state, Scene& scene) {
    for (auto _ : state) {
        if (scene.CycleOver()) {
            state.PauseTiming();
            scene.Reset();
            state.ResumeTiming();
        }
        scene.Step();
    }
    benchmark::DoNotOptimize(scene.Probe());
}

void BM_PhysicsStepOurs(benchmark::State& state) {
    OurScene scene;
    RunSteps(state, scene);
}
// A whole number of cycles, so that both see the same mix of falling, hitting and resting.
BENCHMARK(BM_PhysicsStepOurs)->Unit(benchmark::kMicrosecond)->Iterations(20 * kCycle);

void BM_PhysicsStepBullet(benchmark::State& state) {
    BulletScene scene;
    RunSteps(state, scene);
}
BENCHMARK(BM_PhysicsStepBullet)->Unit(benchmark::kMicrosecond)->Iterations(20 * kCycle);

/// Both scenes side by side, step for step, so that the ratio compares the same moments.
void BM_PhysicsStepRatio(benchmark::State& state) {
    OurScene ours;
    BulletScene theirs;
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, theirSeconds = 0;
    for (auto _ : state) {
        // Asking one scene is enough, because both are stepped and reset together. Resets lie
        // outside the clock readings, so they count in the benchmark's own time but not in the
        // counters.
        if (ours.CycleOver()) {
            ours.Reset();
            theirs.Reset();
        }
        auto t0 = Clock::now();
        ours.Step();
        auto t1 = Clock::now();
        theirs.Step();
        auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        theirSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = 1e6 * oursSeconds / n;
    state.counters["bullet_us"] = 1e6 * theirSeconds / n;
    // Above 1 our step is the slower one: 300 us against 200 us gives 1.5.
    state.counters["ratio"] = theirSeconds > 0 ? oursSeconds / theirSeconds : 0;
}
BENCHMARK(BM_PhysicsStepRatio)->Unit(benchmark::kMicrosecond)->Iterations(20 * kCycle);

}  // namespace
