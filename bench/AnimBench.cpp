// Animation update cost: 100 box creatures on the Humanoid locomotion controller.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BuildPaths.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace {

// Times the animation pass alone on a crowd built once and started by one full frame before the
// clock runs. The creatures are laid out 10 to a row, 2 units apart, each a root carrying the
// Animator with six child boxes. Each timed iteration feeds parameters through the kept Animator
// pointers and then runs the animation system directly.
bb::Animator* MakeCreature(bb::Engine& engine, int index) {
    bb::GameObject* root = engine.CreateObject("Creature" + std::to_string(index));
    root->GetTransform().SetPosition(
        bb::Vec3(static_cast<float>(index % 10) * 2, 0, static_cast<float>(index / 10) * 2));
    const struct {
        const char* name;
        bb::Vec3 at;
    } parts[] = {{"Body", {0, 1.1f, 0}},       {"Head", {0, 1.75f, 0}},
                 {"ArmL", {-0.35f, 1.5f, 0}},  {"ArmR", {0.35f, 1.5f, 0}},
                 {"LegL", {-0.15f, 0.75f, 0}}, {"LegR", {0.15f, 0.75f, 0}}};
    for (const auto& p : parts) {
        bb::GameObject* part = engine.CreateObject(p.name);
        part->GetTransform().SetParent(&root->GetTransform(), false);
        part->GetTransform().SetLocalPosition(p.at);
    }
    auto* a = root->AddComponent<bb::Animator>();
    a->controller = "Humanoid";
    return a;
}

// One frame's animation pass, with each creature's locomotion parameters fed first as a
// character body would; every tenth creature aims, so crossfades and several states are mixed in.
void BM_AnimateHundredCreatures(benchmark::State& state) {
    bb::Log::SetEchoToStderr(false);
    bb::Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
    bb::Engine engine;
    std::vector<bb::Animator*> animators;
    for (int i = 0; i < 100; ++i)
        animators.push_back(MakeCreature(engine, i));
    engine.RunOneFrame(1.0 / 60);  // start: load, bind
    bb::AnimationSystem& system = bb::AnimationSystem::Of(engine);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < animators.size(); ++i) {
            // Runs from 0 up to just below 1 over 240 frames, shifted by 7 frames per creature. At
            // frame 1, creature 50 gets (1 + 350) % 240 = 111, so 0.4625.
            float phase = static_cast<float>((frame + static_cast<int>(i) * 7) % 240) / 240.0f;
            animators[i]->SetFloat("Forward", phase * 3);
            animators[i]->SetFloat("Turn", phase - 0.5f);
            // Aim is on for frames 1 to 59, off for 60 to 119, and so on, switching in the same
            // frame for all ten aiming creatures.
            if (i % 10 == 0)
                animators[i]->SetBool("Aim", (frame / 60) % 2 == 0);
        }
        system.AfterUpdate(1.0f / 60);
    }
    // Makes the reported rate creature updates per second, not passes.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(animators.size()));
}
BENCHMARK(BM_AnimateHundredCreatures)->Unit(benchmark::kMicrosecond);

}  // namespace
