// Each shipped level drawn in a real window (under Xvfb), uncapped: frames per second, fragments
// shaded per frame (the driver's pipeline statistics) and what one fragment costs.
// bench/levels.sh runs it on two cores and on all of them.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchLevels.h"
#include "platform/app/Settings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Assets.h"
#include "platform/core/Random.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/Engine.h"
#include "platform/store/Prefs.h"

namespace bb {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWarmupFrames = 90;   // mesh builds, starts, the first walks
constexpr int kSettleFrames = 600;  // the automatic scale finds its level
constexpr int kTimedFrames = 240;
constexpr int kCountedFrames = 20;  // frames with the statistics query, timed apart

// The threads llvmpipe rasterises with: LP_NUM_THREADS, else the cores this process may use.
int RasterThreads() {
    if (const char* env = std::getenv("LP_NUM_THREADS"); env && *env)
        return std::max(1, std::atoi(env));
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return CPU_COUNT(&set);
    return 1;
}

// Core time so far of this process's threads: the rasterising threads (named "llvmpipe-N") and
// the rest, in milliseconds. Core time, unlike the frame's length, does not depend on how the
// threads shared the cores.
struct CoreTime {
    double raster = 0, other = 0;
};
CoreTime ThreadCoreTime() {
    CoreTime t;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::string name;
        std::ifstream(task.path() / "comm") >> name;
        double ns = 0;
        std::ifstream(task.path() / "schedstat") >> ns;
        (name.rfind("llvmpipe", 0) == 0 ? t.raster : t.other) += ns / 1e6;
    }
    return t;
}

double MsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// fps: uncapped frames per second. fragments: fragment-shader invocations per frame.
// ns_per_fragment: the frame's time outside the engine frame (rasterising and presenting) times
// the rasterising threads, over the fragments: the core time one fragment takes.
// engine_ms: Engine::RunOneFrame, rendering submission included. raster_core_ms and
// main_core_ms: core time a frame of the rasterising threads and of the others. With the automatic
// render scale: scale (at the end), scale_low and scale_high (over the timed frames).
void LevelWindowed(benchmark::State& state, bool automatic) {
    const std::string scene = "GameScene " + std::to_string(state.range(0));
    Settings::SetCurrent(Settings());
    WindowOptions options = WindowOptions::FromSettings(Settings::Current());
    options.vsync = false;
    options.resizable = false;
    std::string error;
    auto window = Window::Create(options, error);
    if (!window || window->Offscreen()) {
        state.SkipWithError(("needs a display (run bench/levels.sh): " + error).c_str());
        return;
    }
    window->SetVsync(false);
    Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    Prefs::Install(store.get());
    Random::Seed(20261223);
    const bool statistics = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
    {
        auto engine = std::make_unique<Engine>();
        InputSystem::Of(*engine);
        PhysicsWorld::Of(*engine);
        AudioSystem::Of(*engine);
        auto created = Renderer::Create(*window, error);
        if (!created) {
            state.SkipWithError(error.c_str());
            engine.reset();
            Prefs::Install(nullptr);
            return;
        }
        Renderer* renderer = static_cast<Renderer*>(engine->AddSystem(std::move(created)));
        engine->LoadBuildList();
        if (!engine->LoadSceneNow(scene)) {
            state.SkipWithError((scene + ": " + engine->FatalError()).c_str());
        } else {
            WindowedFrames frames(*engine, *window);
            frames.SetFixedStep(true);  // the same moments of play at any speed
            renderer->SetRenderScale(1, automatic);
            for (int i = 0; i < (automatic ? kSettleFrames : kWarmupFrames); ++i)
                frames.Step();
            double engineMs = 0;
            int timed = 0;
            float low = 1, high = 0;
            const CoreTime before = ThreadCoreTime();
            for (auto _ : state) {
                frames.Step();
                engineMs += renderer->Timings().engineFrameMs;
                ++timed;
                low = std::min(low, renderer->RenderScaleNow());
                high = std::max(high, renderer->RenderScaleNow());
            }
            if (automatic) {
                state.counters["scale"] = renderer->RenderScaleNow();
                state.counters["scale_low"] = low;
                state.counters["scale_high"] = high;
            }
            const CoreTime after = ThreadCoreTime();
            state.counters["engine_ms"] = engineMs / std::max(timed, 1);
            state.counters["raster_core_ms"] = (after.raster - before.raster) / std::max(timed, 1);
            state.counters["main_core_ms"] = (after.other - before.other) / std::max(timed, 1);

            GLuint query = 0;
            double fragments = 0, countedMs = 0, countedEngineMs = 0;
            if (statistics) {
                glGenQueries(1, &query);
                for (int i = 0; i < kCountedFrames; ++i) {
                    const auto start = Clock::now();
                    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
                    frames.Step();  // the query ends after the swap below, which finishes the frame
                    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
                    GLuint64 n = 0;
                    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &n);
                    countedMs += MsBetween(start, Clock::now());
                    countedEngineMs += renderer->Timings().engineFrameMs;
                    fragments += double(n);
                }
                glDeleteQueries(1, &query);
                fragments /= kCountedFrames;
                countedMs /= kCountedFrames;
                countedEngineMs /= kCountedFrames;
                state.counters["fragments"] = fragments;
                if (fragments > 0) {
                    state.counters["ns_per_fragment"] =
                        (countedMs - countedEngineMs) * 1e6 * RasterThreads() / fragments;
                }
            }
            state.counters["fps"] = benchmark::Counter(double(timed), benchmark::Counter::kIsRate);
            state.counters["threads"] = RasterThreads();
            if (SceneManager::GetActiveScene().name != scene)
                state.SkipWithError((scene + " was left during the run").c_str());
        }
        engine.reset();  // GL objects go while the context still exists
    }
    window.reset();
    Prefs::Install(nullptr);
}
BENCHMARK_CAPTURE(LevelWindowed, scale_1, false)
    ->Apply(bench::OneRunPerLevel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kTimedFrames)
    ->UseRealTime();
BENCHMARK_CAPTURE(LevelWindowed, auto_scale, true)
    ->Apply(bench::OneRunPerLevel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kTimedFrames)
    ->UseRealTime();

}  // namespace
}  // namespace bb
