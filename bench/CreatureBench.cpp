// Whole-frame cost of patrolling zombies and arrows in flight, headless, on levels sized so that
// every count stands at the same density (200 creatures on 128 x 128).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BenchLevels.h"
#include "enemies/AICharacterControl.h"
#include "enemies/ThirdPersonCharacter.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"

namespace bb {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr float kArrowForce = 30;   // the bow's impulse
constexpr float kArrowLife = 4;     // as a shot from the bow
constexpr int kWarmupFrames = 180;  // mesh build, starts, first walks

// The side of a square level that holds `creatures` at 200 per 128 x 128.
int LevelSide(int creatures) {
    return std::max(24, static_cast<int>(std::lround(128 * std::sqrt(creatures / 200.0))));
}

// One solid slab as the ground: it is also the navigation geometry.
std::string LevelJson(int side) {
    const std::string half = std::to_string(side / 2.0), size = std::to_string(side);
    return R"({"objects": [{"name": "Ground", "position": [)" + half + ", -1, " + half +
           R"(], "components": [{"type": "BoxCollider", "fields": {"size": [)" + size + ", 2, " +
           size + R"(]}}]}, {"name": "Navigation", "components": [{"type": "NavMeshSurface"}]}]})";
}

// A waypoint as the scenes have it: a trigger that shows only while it is the target.
std::string WaypointJson(const Vec3& p) {
    return R"({"objects": [{"name": "Way", "tag": "Waypoint", "active": false, "position": [)" +
           std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
           R"(], "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 2, 1]}}]}]})";
}

GameObject* BuildOne(Engine& engine, const std::string& json, const char* label) {
    std::vector<GameObject*> roots = engine.Loader().BuildFromText(json, label);
    engine.AddToScene(roots);
    return roots.empty() ? nullptr : roots.front();
}

class CreatureLevel {
  public:
    CreatureLevel(Engine& engine, int creatures, int arrows)
        : engine_(engine), side_(static_cast<float>(LevelSide(creatures))) {
        BuildOne(engine, LevelJson(LevelSide(creatures)), "creature bench level");
        GameObject& zombie = *engine.Loader().Prefab("Zombie");
        arrow_ = engine.Loader().Prefab("Arrow");
        // A grid over the level; each creature paces between two points of its own.
        const int side = static_cast<int>(std::ceil(std::sqrt(creatures)));
        const float pitch = (side_ - 8) / static_cast<float>(side);
        for (int i = 0; i < creatures; ++i) {
            const Vec3 at(4 + pitch * (static_cast<float>(i % side) + 0.5f), 0,
                          4 + pitch * (static_cast<float>(i / side) + 0.5f));
            GameObject* c = engine.Instantiate(zombie, at, Quat(1, 0, 0, 0));
            auto* brain = c->GetComponent<AICharacterControl>();
            const float reach = std::min(6.0f, pitch * 0.45f + 2);
            brain->Waypoints.push_back(
                BuildOne(engine, WaypointJson(at + Vec3(reach, 0, 0)), "way"));
            brain->Waypoints.push_back(
                BuildOne(engine, WaypointJson(at - Vec3(reach, 0, 0)), "way"));
            brain->WaitTimeMin = 0.2f;
            brain->WaitTimeMax = 0.5f;
            // Stray arrows would thin the crowd and so the load being measured.
            if (auto* body = c->GetComponent<ThirdPersonCharacter>())
                body->HP = 1e9f;
            creatures_.push_back(c);
        }
        arrows_.resize(static_cast<size_t>(arrows));
    }

    // Shoots again every arrow that has landed or timed out, as the bow launches one.
    void Relaunch() {
        for (Ref<GameObject>& a : arrows_) {
            if (a)
                continue;
            const Vec3 from(Random::Range(2.0f, side_ - 2.0f), 2,
                            Random::Range(2.0f, side_ - 2.0f));
            const Quat aim =
                Math::Euler(Random::Range(-20.0f, 5.0f), Random::Range(0.0f, 360.0f), 0);
            GameObject* shot = engine_.Instantiate(*arrow_, from, aim);
            if (auto* body = shot->GetComponent<Rigidbody>()) {
                body->SetKinematic(false);
                body->AddForce(shot->GetTransform().Forward() * kArrowForce, ForceMode::Impulse);
            }
            engine_.Destroy(shot, kArrowLife);
            a = shot;
            ++launched_;
        }
    }

    int Walking() const {
        int n = 0;
        for (const Ref<GameObject>& c : creatures_) {
            auto* agent = c ? c->GetComponentInChildren<NavMeshAgent>() : nullptr;
            n += agent && glm::length(agent->Velocity()) > 0.1f;
        }
        return n;
    }
    int Alive() const {
        int n = 0;
        for (const Ref<GameObject>& c : creatures_)
            n += static_cast<bool>(c);
        return n;
    }
    int64_t Launched() const { return launched_; }
    void DestroyAll() {
        for (Ref<GameObject>& c : creatures_)
            engine_.Destroy(c.Get());
    }

  private:
    Engine& engine_;
    float side_;
    GameObject* arrow_ = nullptr;
    std::vector<Ref<GameObject>> creatures_;
    std::vector<Ref<GameObject>> arrows_;
    int64_t launched_ = 0;
};

// One frame as the host runs it: input, physics steps due, behaviours, navigation, end of frame.
// Arrows keep their density too (one per two creatures); without them the figure shows what the
// creatures alone cost. Linear cost: 800 creatures at about four times the frame of 200.
void BM_CreatureFrame(benchmark::State& state) {
    const int creatures = static_cast<int>(state.range(0));
    Random::Seed(20261223);
    Engine engine;
    CreatureLevel level(engine, creatures, static_cast<int>(state.range(1)));
    for (int i = 0; i < kWarmupFrames; ++i) {
        level.Relaunch();
        Input::RunFrame(engine, kFrame);
    }
    const int64_t before = level.Launched();
    int walking = 0;
    int frames = 0;
    for (auto _ : state) {
        level.Relaunch();
        Input::RunFrame(engine, kFrame);
        if (++frames % 60 == 0) {
            state.PauseTiming();
            walking = std::max(walking, level.Walking());
            state.ResumeTiming();
        }
    }
    if (level.Alive() != creatures)
        state.SkipWithError("creatures lost during the run");
    if (creatures > 0 && level.Walking() + walking == 0)
        state.SkipWithError("no creature walks");
    state.counters["walking"] = std::max(walking, level.Walking());
    state.counters["level_side"] = LevelSide(creatures);
    state.counters["relaunched_per_frame"] =
        static_cast<double>(level.Launched() - before) / std::max(frames, 1);
}
BENCHMARK(BM_CreatureFrame)
    ->ArgNames({"creatures", "arrows"})
    ->Args({10, 5})
    ->Args({50, 25})
    ->Args({200, 100})
    ->Args({800, 400})
    ->Args({200, 0})
    ->Args({800, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->Repetitions(3)
    ->ComputeStatistics("least", bench::Least);

// Taking a crowd down: every creature destroyed in one frame, as a level's end clears its
// enemies, or the whole engine with them, as a quit or a test's end does. Linear cost: 800
// creatures at about four times 200.
void BM_CreatureTeardown(benchmark::State& state) {
    const int creatures = static_cast<int>(state.range(0));
    const bool wholeEngine = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        Random::Seed(20261223);
        auto engine = std::make_unique<Engine>();
        auto level = std::make_unique<CreatureLevel>(*engine, creatures, creatures / 2);
        for (int i = 0; i < 30; ++i) {
            level->Relaunch();
            Input::RunFrame(*engine, kFrame);
        }
        state.ResumeTiming();
        if (wholeEngine) {
            level.reset();
            engine.reset();
        } else {
            level->DestroyAll();
            Input::RunFrame(*engine, kFrame);
        }
        state.PauseTiming();
        level.reset();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreatureTeardown)
    ->ArgNames({"creatures", "whole_engine"})
    ->ArgsProduct({{200, 800}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace bb
