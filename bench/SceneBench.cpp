// Scene runtime costs with many objects: the frame, routine resumes, tag searches, prefab copies.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"

namespace bb {
namespace {

// Measures the scene runtime by filling an Engine with objects and timing one operation at a time.
// Each benchmark builds its world, in most cases runs a frame or checks a result first, and then
// enters the timed loop. ReportPerItem turns the total into time per object or per resume, so runs
// of different sizes can be compared. Destroyed objects go away when the next frame runs, which is
// why Destroy is followed by RunOneFrame throughout. A failed check ends in SkipWithError, so a
// broken operation does not show up as a fast one.
constexpr double kFrame = 1.0 / 60;
constexpr int64_t kWorldSize = 10000;

// Shows as time per item ("14ns" per object, resume, ...) beside the time per iteration.
void ReportPerItem(benchmark::State& state, const char* name, int64_t itemsPerIteration) {
    // The flags multiply the value by the iterations, divide by the time and invert the result.
    // With 10,000 items and 140 us per iteration that is 14 ns per item. The iteration count is
    // final only after the loop, so callers report last.
    state.counters[name] = benchmark::Counter(
        static_cast<double>(itemsPerIteration),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(itemsPerIteration * static_cast<int64_t>(state.iterations()));
}

// The empty body leaves only the cost of the engine's pass and the virtual call.
class EmptyUpdate : public Behaviour {
  public:
    void Update() override {}
};

// --- the frame -----------------------------------------------------------------------------------

// At 1/60 s a frame runs 5/6 of a physics step on average, so each object sees FixedUpdate,
// Update and LateUpdate passes; all three are counted in the per-object figure.
void BM_FrameEmptyUpdate(benchmark::State& state) {
    const int64_t count = state.range(0);
    Engine engine;
    for (int64_t i = 0; i < count; ++i)
        engine.CreateObject("Idle")->AddComponent<EmptyUpdate>();
    engine.RunOneFrame(kFrame);  // the start steps, once
    for (auto _ : state)
        engine.RunOneFrame(kFrame);
    ReportPerItem(state, "per_object", count);
}
BENCHMARK(BM_FrameEmptyUpdate)->ArgName("objects")->Arg(1000)->Arg(kWorldSize);

// --- routines ------------------------------------------------------------------------------------

Routine EveryFrame(int64_t* resumes) {
    // Never finishes by itself. It counts once when it first runs and once more for each resume,
    // through a pointer that has to stay valid as long as the routine can be resumed.
    for (;;) {
        ++*resumes;
        co_await NextFrame();
    }
}

class RoutineHost : public Behaviour {};

// 10,000 routines spread over the given number of objects. The frame's behaviour passes are
// included: with 10,000 hosts add the per-object frame cost above.
void BM_RoutineResumeNextFrame(benchmark::State& state) {
    const int64_t hostCount = state.range(0);
    Engine engine;
    std::vector<RoutineHost*> hosts;
    for (int64_t i = 0; i < hostCount; ++i)
        hosts.push_back(engine.CreateObject("Host")->AddComponent<RoutineHost>());
    int64_t resumes = 0;
    // Deals the routines out in turn: with 100 hosts, routine 205 goes to host 5 and each host
    // ends up with 100.
    for (int64_t i = 0; i < kWorldSize; ++i)
        hosts[static_cast<size_t>(i % hostCount)]->StartCoroutine(EveryFrame(&resumes));
    engine.RunOneFrame(kFrame);
    // Drops the counts from starting the routines and from the untimed frame, so that the check
    // below can be exact.
    resumes = 0;
    for (auto _ : state)
        engine.RunOneFrame(kFrame);
    // For 50 iterations exactly 500,000 resumes are expected; both skipped and doubled resumes
    // fail.
    if (resumes != kWorldSize * static_cast<int64_t>(state.iterations())) {
        state.SkipWithError("not every routine resumed once per frame");
        return;
    }
    ReportPerItem(state, "per_resume", kWorldSize);
}
BENCHMARK(BM_RoutineResumeNextFrame)->ArgName("objects")->Arg(100)->Arg(kWorldSize);

// --- tag searches --------------------------------------------------------------------------------

// 10,000 active objects; every `stride`-th one (counting from the last) carries `tag`.
void FillTaggedWorld(Engine& engine, const std::string& tag, int64_t stride) {
    for (int64_t i = 0; i < kWorldSize; ++i) {
        GameObject* go = engine.CreateObject("Block");
        // A stride of 10 tags objects 9, 19 and so on up to 9999, 1,000 in all. A stride of
        // kWorldSize tags only the last. Zero tags none, and testing it first also avoids a
        // division by zero.
        if (stride > 0 && (kWorldSize - 1 - i) % stride == 0)
            go->SetTag(tag);
    }
}

void BM_FindWithTagLast(benchmark::State& state) {
    Engine engine;
    FillTaggedWorld(engine, "Player", kWorldSize);
    // Confirms that the one match is the last object in the engine's list, so a search from the
    // front passes all the others.
    if (GameObject::FindWithTag("Player") != engine.Objects().back().get()) {
        state.SkipWithError("the tagged object was not found");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(GameObject::FindWithTag("Player"));
    ReportPerItem(state, "per_object", kWorldSize);
}
BENCHMARK(BM_FindWithTagLast);

void BM_FindWithTagMiss(benchmark::State& state) {
    Engine engine;
    // A stride of 0 leaves every object untagged, so there is no match to stop at.
    FillTaggedWorld(engine, "Player", 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(GameObject::FindWithTag("Player"));
    ReportPerItem(state, "per_object", kWorldSize);
}
BENCHMARK(BM_FindWithTagMiss);

void BM_FindGameObjectsWithTag(benchmark::State& state) {
    Engine engine;
    FillTaggedWorld(engine, "Enemy", 10);
    if (GameObject::FindGameObjectsWithTag("Enemy").size() != kWorldSize / 10) {
        state.SkipWithError("the search did not return the 1,000 tagged objects");
        return;
    }
    for (auto _ : state) {
        // The result vector is created and freed inside the loop, so its allocation is part of the
        // figure.
        std::vector<GameObject*> found = GameObject::FindGameObjectsWithTag("Enemy");
        benchmark::DoNotOptimize(found.data());
    }
    ReportPerItem(state, "per_object", kWorldSize);
}
BENCHMARK(BM_FindGameObjectsWithTag);

// --- prefab copies -------------------------------------------------------------------------------

class BenchMover : public Behaviour {
    // The fields mix plain numbers, a vector, a string that owns its text, and a reference that
    // has to be redirected in a copy.
    BB_COMPONENT(BenchMover, Behaviour)
  public:
    float Speed = 2.5f;
    int Hits = 3;
    Vec3 Offset{0, 1, 0};
    std::string Label = "part";
    Ref<GameObject> Target;
};
BB_REFLECT(BenchMover) {
    r.Field("Speed", &BenchMover::Speed);
    r.Field("Hits", &BenchMover::Hits);
    r.Field("Offset", &BenchMover::Offset);
    r.Field("Label", &BenchMover::Label);
    r.Field("Target", &BenchMover::Target);
}

// Adds references to components, both built-in and our own, and a list of references, which a copy
// must redirect entry by entry.
class BenchLink : public Component {
    BB_COMPONENT(BenchLink, Component)
  public:
    Ref<Transform> Anchor;
    Ref<BenchMover> Mover;
    std::vector<Ref<GameObject>> Extra;
    Color Tint{1, 0.5f, 0, 1};
};
BB_REFLECT(BenchLink) {
    r.Field("Anchor", &BenchLink::Anchor);
    r.Field("Mover", &BenchLink::Mover);
    r.Field("Extra", &BenchLink::Extra);
    r.Field("Tint", &BenchLink::Tint);
}

// Must equal the number of objects BuildPrefab makes, 1 + 4 + 15: CopyIsFaithful compares against
// it and the per-object figures divide by it.
constexpr int64_t kPrefabSize = 20;

// A root, 4 branches and 15 leaves; every object has a mover, branches and every other leaf a
// link, and all references point inside the tree.
GameObject* BuildPrefab(Engine& engine) {
    auto make = [&](const std::string& name, GameObject* parent) {
        // Templates are kept apart from the live objects: the LiveObjectCount check further down
        // expects only the background objects while the prefab still exists.
        GameObject* go = engine.CreateObject(name, ObjectSet::Template);
        if (parent)
            go->GetTransform().SetParent(&parent->GetTransform(), false);
        go->GetTransform().SetLocalPosition({1, 0, 0});
        // The root has no parent, so its Target stays null; every other mover points one level up.
        go->AddComponent<BenchMover>()->Target = parent;
        return go;
    };
    GameObject* root = make("Prefab", nullptr);
    for (int b = 0; b < 4; ++b) {
        GameObject* branch = make("Branch" + std::to_string(b), root);
        auto* link = branch->AddComponent<BenchLink>();
        link->Anchor = &root->GetTransform();
        link->Mover = root->GetComponent<BenchMover>();
        // The last branch has one leaf fewer: 4 + 4 + 4 + 3 = 15.
        const int leaves = b == 3 ? 3 : 4;
        for (int l = 0; l < leaves; ++l) {
            GameObject* leaf = make("Leaf" + std::to_string(l), branch);
            // Leaves 0 and 2 of each branch get a link, which makes 8 on leaves and 12 in the
            // whole tree.
            if (l % 2 == 0) {
                auto* leafLink = leaf->AddComponent<BenchLink>();
                leafLink->Anchor = &branch->GetTransform();
                leafLink->Mover = branch->GetComponent<BenchMover>();
                leafLink->Extra = {root, branch};
            }
        }
    }
    return root;
}

// The copy has the prefab's shape and its references point into the copy.
bool CopyIsFaithful(Engine& engine, const GameObject& prefab) {
    GameObject* copy = engine.Instantiate(prefab);
    std::vector<BenchMover*> movers = copy->GetComponentsInChildren<BenchMover>();
    Transform* branch = copy->GetTransform().GetChild(0);
    auto* link = branch ? branch->GetGameObject().GetComponent<BenchLink>() : nullptr;
    // The size is tested first, so movers.back() is not reached on an empty list. Comparing with
    // the copy's own transform and mover catches references still aimed at the prefab. The last
    // mover has to sit on a leaf, whose Target is a branch directly under the copy's root.
    bool ok = movers.size() == kPrefabSize && link && link->Anchor == &copy->GetTransform() &&
              link->Mover == copy->GetComponent<BenchMover>() &&
              movers.back()->Target.Get() != nullptr &&
              movers.back()->Target->GetTransform().Parent() == &copy->GetTransform();
    engine.Destroy(copy);
    // The frame removes the test copy before anything is measured.
    engine.RunOneFrame(kFrame);
    return ok;
}

void BM_InstantiatePrefab(benchmark::State& state) {
    Engine engine;
    GameObject* prefab = BuildPrefab(engine);
    if (!CopyIsFaithful(engine, *prefab)) {
        state.SkipWithError("the copy does not match the prefab");
        return;
    }
    constexpr size_t kBatch = 64;
    std::vector<GameObject*> copies;
    // Reserving the full batch keeps push_back from reallocating during timed iterations.
    copies.reserve(kBatch);
    for (auto _ : state) {
        copies.push_back(engine.Instantiate(*prefab));
        // Clearing away after 64 copies, with the timer paused, holds the world at 1,280 copied
        // objects at most, however many iterations run.
        if (copies.size() == kBatch) {
            state.PauseTiming();
            for (GameObject* c : copies)
                engine.Destroy(c);
            engine.RunOneFrame(kFrame);
            copies.clear();
            state.ResumeTiming();
        }
    }
    ReportPerItem(state, "per_object", kPrefabSize);
}
BENCHMARK(BM_InstantiatePrefab);

// Copy, then destroy at the end of the frame, among `background` idle behaviours (their frame
// cost is in the figure too; see BM_FrameEmptyUpdate).
void BM_InstantiateAndDestroyPrefab(benchmark::State& state) {
    Engine engine;
    for (int64_t i = 0; i < state.range(0); ++i)
        engine.CreateObject("Idle")->AddComponent<EmptyUpdate>();
    GameObject* prefab = BuildPrefab(engine);
    // The background behaviours go through their start steps here, outside the timing.
    engine.RunOneFrame(kFrame);
    for (auto _ : state) {
        engine.Destroy(engine.Instantiate(*prefab));
        engine.RunOneFrame(kFrame);
    }
    // The prefab is a template and is not counted, so only the background objects may be left.
    if (engine.LiveObjectCount() != static_cast<size_t>(state.range(0))) {
        state.SkipWithError("copies were left behind");
        return;
    }
    ReportPerItem(state, "per_object", kPrefabSize);
}
BENCHMARK(BM_InstantiateAndDestroyPrefab)->ArgName("background")->Arg(0)->Arg(kWorldSize);

// Destroying every object in one frame, as a scene unload does; the per-object figure should not
// grow with the count.
void BM_DestroyAllAtOnce(benchmark::State& state) {
    const int64_t count = state.range(0);
    for (auto _ : state) {
        // Destroying uses the world up, so each iteration builds a new one with the timer stopped.
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        std::vector<GameObject*> objects;
        for (int64_t i = 0; i < count; ++i) {
            objects.push_back(engine->CreateObject("Idle"));
            objects.back()->AddComponent<EmptyUpdate>();
        }
        // Lets the behaviours start first, so that the timed frame contains no start steps.
        engine->RunOneFrame(kFrame);
        state.ResumeTiming();
        for (GameObject* go : objects)
            engine->Destroy(go);
        // The objects are gone after this frame, and the pointers in the vector must not be used
        // again.
        engine->RunOneFrame(kFrame);
        state.PauseTiming();
        // Tearing down the engine itself is kept out of the figure.
        engine.reset();
        state.ResumeTiming();
    }
    ReportPerItem(state, "per_object", count);
}
BENCHMARK(BM_DestroyAllAtOnce)->ArgName("objects")->Arg(1000)->Arg(kWorldSize);

}  // namespace
}  // namespace bb
