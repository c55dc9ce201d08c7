// Each shipped level of the build list headless: the whole-frame cost once its opening has run,
// and its load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BenchLevels.h"
#include "BuildPaths.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Assets.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/store/Prefs.h"

namespace bb {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kWarmupFrames = 180;  // mesh builds, starts, first walks and first waits
// Ten seconds of play: the opening of a level, before its creatures have reached their goals.
constexpr int kMeasuredFrames = 600;
constexpr int kLevels = 30;

// One frame as the host runs it, nobody at the controls.
void BM_LevelFrame(benchmark::State& state) {
    const std::string scene = "GameScene " + std::to_string(state.range(0));
    Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    Prefs::Install(store.get());
    Random::Seed(20261223);
    {
        Engine engine;
        // Systems exist before any object, as the host makes them.
        InputSystem::Of(engine);
        PhysicsWorld::Of(engine);
        AudioSystem::Of(engine);
        engine.LoadBuildList();
        if (!engine.LoadSceneNow(scene)) {
            state.SkipWithError((scene + ": " + engine.FatalError()).c_str());
        } else {
            for (int i = 0; i < kWarmupFrames; ++i)
                Input::RunFrame(engine, kFrame);
            for (auto _ : state)
                Input::RunFrame(engine, kFrame);
            // A level that ended on its own (the player lost) was not measured throughout.
            if (SceneManager::GetActiveScene().name != scene)
                state.SkipWithError((scene + " was left during the run").c_str());
            state.counters["objects"] = static_cast<double>(engine.Objects().size());
        }
    }
    Prefs::Install(nullptr);
}
BENCHMARK(BM_LevelFrame)
    ->Apply(bench::OneRunPerLevel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kMeasuredFrames)
    ->Repetitions(3)
    ->ComputeStatistics("least", bench::Least);

// Loading a level until its first frame has run: the scene, the block map and its colliders,
// the navigation mesh, the creatures.
void BM_LevelLoad(benchmark::State& state) {
    const std::string scene = "GameScene " + std::to_string(state.range(0));
    Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    Prefs::Install(store.get());
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        InputSystem::Of(*engine);
        PhysicsWorld::Of(*engine);
        AudioSystem::Of(*engine);
        engine->LoadBuildList();
        state.ResumeTiming();
        if (!engine->LoadSceneNow(scene)) {
            state.SkipWithError((scene + ": " + engine->FatalError()).c_str());
            break;
        }
        Input::RunFrame(*engine, kFrame);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    Prefs::Install(nullptr);
}
BENCHMARK(BM_LevelLoad)
    ->ArgName("level")
    ->DenseRange(1, kLevels)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace bb
