// Renderer costs on the machine's OpenGL (offscreen): whole frames of the 64×64 arena with five
// creatures at 1280×720, and building the arena's chunk meshes.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "BuildPaths.h"
#include "platform/core/Assets.h"
#include "platform/input/Input.h"
#include "platform/render/BlockMap.h"
#include "platform/render/Camera.h"
#include "platform/render/ChunkMesher.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"

namespace bb {
namespace {

// Times three stages on the same arena map: drawing whole frames, turning the block grid into
// chunk meshes, and parsing the text. The map text read here feeds all three, and a file that
// cannot be opened gives an empty string. The frame benchmark needs a window with its GL context,
// then a renderer handed to the engine, then the scene, in that order. Meshing and parsing create
// neither window nor engine.
std::string ArenaText() {
    std::ifstream in(std::string(BLOCKBOW_SOURCE_ASSETS) +
                     "/../tests/fixtures/render/maps/arena.map");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The arena as a level would set it up: the map, the sun, the player's camera at its cover
// looking over the field, and one of each creature.
void BuildArena(Engine& engine) {
    GameObject* map = engine.CreateObject("Arena");
    map->AddComponent<BlockMap>()->LoadText(ArenaText(), "arena.map");
    GameObject* sun = engine.CreateObject("Sun");
    sun->GetTransform().SetEulerAngles(Vec3(55, -35, 0));
    sun->AddComponent<Light>();
    GameObject* cam = engine.CreateObject("Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition(Vec3(30, 6.2f, 4));
    cam->GetTransform().SetEulerAngles(Vec3(8, 10, 0));
    cam->AddComponent<Camera>();
    const char* kinds[] = {"ZombieModel", "CreeperModel", "SkeletonModel", "PillagerModel",
                           "EndermanModel"};
    for (int i = 0; i < 5; ++i) {
        GameObject* prefab = engine.Loader().Prefab(kinds[i]);
        // The creatures stand at x = 22, 26, 30, 34 and 38, with z alternating between 22 and 28.
        // All are ahead of the camera, which is at z = 4.
        engine.Instantiate(*prefab, Vec3(22.0f + float(i) * 4, 4, 22.0f + float(i % 2) * 6),
                           Math::Euler(0, 180, 0));
    }
}

void BM_ArenaFrame(benchmark::State& state) {
    WindowOptions options;
    options.offscreen = true;
    options.vsync = false;
    options.width = 1280;
    options.height = 720;
    std::string error;
    auto window = Window::Create(options, error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    // Set before BuildArena asks the loader for prefabs by name.
    Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
    auto engine = std::make_unique<Engine>();
    auto created = Renderer::Create(*window, error);
    if (!created) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The engine takes ownership; the raw pointer serves only to read statistics and is dead once
    // the engine is reset.
    Renderer* renderer = static_cast<Renderer*>(engine->AddSystem(std::move(created)));
    Screen::SetSize(1280, 720);
    BuildArena(*engine);
    engine->RunOneFrame(1.0 / 60);  // meshes are built in the first frame
    // Waits for the first frame's GPU work, which would otherwise run into the first measured
    // frame.
    glFinish();

    double cpuMs = 0;
    int64_t frames = 0, faces = 0, calls = 0;
    for (auto _ : state) {
        engine->RunOneFrame(1.0 / 60);
        glFinish();  // count the rasterising, not only the command submission
        // Statistics are read after each frame and summed, then divided by the frame count below.
        cpuMs += renderer->Stats().cpuMs;
        faces += renderer->Stats().facesDrawn;
        calls += renderer->Stats().drawCalls;
        ++frames;
    }
    // A rate counter is divided by the elapsed time, here wall time: 180 frames in 3 s show as 60.
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["render_cpu_ms"] = cpuMs / double(std::max<int64_t>(frames, 1));
    state.counters["faces"] = double(faces) / double(std::max<int64_t>(frames, 1));
    state.counters["draw_calls"] = double(calls) / double(std::max<int64_t>(frames, 1));
    // The engine owns the renderer, so it has to go while the window's GL context still exists.
    engine.reset();
    window.reset();
}
// Wall time is used because waiting in glFinish for the GPU may cost little CPU time.
BENCHMARK(BM_ArenaFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_ArenaMeshing(benchmark::State& state) {
    BlockGrid grid = ParseBlockMap(ArenaText(), "arena.map");
    MeshOptions options;
    int64_t quads = 0;
    for (auto _ : state) {
        // Restarted in each iteration, so the counter shows the faces of one whole build, not a
        // sum over iterations.
        quads = 0;
        // Rounds up, so that a partly filled chunk at the edge is built too. If ChunkSize were 16,
        // a height of 17 would give (17 + 15) / 16 = 2 layers.
        for (int cy = 0; cy < (grid.Height() + ChunkSize - 1) / ChunkSize; ++cy)
            for (int cz = 0; cz < (grid.Depth() + ChunkSize - 1) / ChunkSize; ++cz)
                for (int cx = 0; cx < (grid.Width() + ChunkSize - 1) / ChunkSize; ++cx) {
                    // A new mesh for each chunk puts the allocation and release of its buffers
                    // into the figure.
                    ChunkMesh mesh;
                    BuildChunkMesh(grid, cx, cy, cz, options, mesh);
                    quads += int64_t(mesh.OpaqueQuads() + mesh.TransparentQuads());
                    benchmark::DoNotOptimize(mesh.opaque.data());
                }
    }
    state.counters["faces"] = double(quads);
}
BENCHMARK(BM_ArenaMeshing)->Unit(benchmark::kMillisecond);

void BM_ArenaParse(benchmark::State& state) {
    // Read once outside the loop, so file access is not timed.
    std::string text = ArenaText();
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseBlockMap(text, "arena.map"));
}
BENCHMARK(BM_ArenaParse)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bb
