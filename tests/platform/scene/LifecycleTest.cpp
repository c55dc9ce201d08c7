// Creation, start, frame order, activity and destruction rules of the scene runtime.
#include "platform/scene/SceneTestSupport.h"

namespace bb::test {

using Lifecycle = SceneTest;

// Each test builds a few objects, advances the engine by frames of known length and checks what
// happened. Most tests attach Probe components, which append "label:callback" strings to one
// shared journal, and then compare positions, counts or whole sequences of entries. Where a test
// needs behaviour inside a callback, it declares a small local Behaviour that destroys, waits or
// throws there. Clearing the journal after the setup frame keeps creation entries out of exact
// sequence checks. Frame lengths matter, because they decide whether a physics step falls inside
// the frame.
TEST_F(Lifecycle, SceneLoadRunsEveryCreationStepBeforeAnyStartAndStartBeforeFirstUpdate) {
    ASSERT_TRUE(engine->LoadSceneNow("First"));
    // Creation and enable steps ran during the load, for active objects only.
    int lastAwake = std::max({IndexOf("a:awake"), IndexOf("b:awake"), IndexOf("child:awake"),
                              IndexOf("thing:awake"), IndexOf("part:awake")});
    // IndexOf returns -1 for a missing entry, so this check rules out a lastAwake of -1, which
    // would let the ordering checks below pass on an empty journal.
    EXPECT_GE(IndexOf("a:awake"), 0);
    EXPECT_LT(lastAwake, IndexOf("a:enable"));  // all creation steps, then enable steps
    EXPECT_EQ(IndexOf("hidden:awake"), -1);
    EXPECT_EQ(IndexOf("a:start"), -1);

    Frames(1);
    EXPECT_LT(lastAwake, IndexOf("a:start"));
    for (const char* label : {"a", "b", "child", "thing", "part"}) {
        auto e = EntriesOf(label);
        auto start = std::find(e.begin(), e.end(), "start");
        auto update = std::find(e.begin(), e.end(), "update");
        ASSERT_NE(start, e.end()) << label;
        EXPECT_LT(start, update) << label;
    }
    // With the frame above this makes six frames, so a start step that ran per frame would be
    // counted six times.
    Frames(5);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "a:start"), 1);
}

TEST_F(Lifecycle, InactiveObjectIsCreatedWhenFirstShownAndStartsOnce) {
    ASSERT_TRUE(engine->LoadSceneNow("First"));
    Frames(2);
    EXPECT_TRUE(EntriesOf("hidden").empty());  // no callbacks at all while inactive
    // The path search on a transform reaches inactive children, while GameObject::Find skips them,
    // so the lookup goes through the active parent A.
    Transform* hiddenT = GameObject::Find("A")->GetTransform().Find("Hidden");
    ASSERT_NE(hiddenT, nullptr);
    GameObject* hidden = &hiddenT->GetGameObject();
    hidden->SetActive(true);
    // Both steps run inside SetActive itself, before another frame; start has to wait for the next
    // frame.
    EXPECT_EQ(EntriesOf("hidden"), (std::vector<std::string>{"awake", "enable"}));
    Frames(1);
    // Hiding and showing between two frames adds one disable and one enable. The first showing
    // already gave one enable, hence two in total, while awake and start stay at one.
    hidden->SetActive(false);
    hidden->SetActive(true);
    Frames(1);
    auto e = EntriesOf("hidden");
    EXPECT_EQ(std::count(e.begin(), e.end(), "awake"), 1);
    EXPECT_EQ(std::count(e.begin(), e.end(), "start"), 1);
    EXPECT_EQ(std::count(e.begin(), e.end(), "enable"), 2);
    EXPECT_EQ(std::count(e.begin(), e.end(), "disable"), 1);
}

TEST_F(Lifecycle, FrameOrderIsPhysicsUpdateRoutinesLateThenEndOfFrame) {
    GameObject* go = engine->CreateObject("P");
    auto* p = go->AddComponent<Probe>();
    p->label = "p";
    struct Order : Behaviour {
        Routine Loop() {
            for (;;) {
                co_await NextFrame();
                Journal().push_back("p:routine");
            }
        }
    };
    auto* o = go->AddComponent<Order>();
    // The routine runs to its first NextFrame here, so it writes nothing until a frame resumes it.
    o->StartCoroutine(o->Loop());
    Frames(1);  // the first frame starts things
    Journal().clear();
    // The first frame left about 0.0167 s towards physics. Adding 0.02 gives 0.0367 s, enough for
    // one 0.02 s step but not two, so exactly one "fixed" entry is expected.
    engine->RunOneFrame(0.02);
    EXPECT_EQ(EntriesOf("p"), (std::vector<std::string>{"fixed", "update", "routine", "late"}));
}

TEST_F(Lifecycle, PhysicsStepsFollowScaledTimeWithACapPerFrame) {
    auto* p = engine->CreateObject("P")->AddComponent<Probe>();
    Frames(50, 0.02);  // one second
    // The margin of one step allows for rounding when frame times are summed and compared with the
    // step length.
    EXPECT_NEAR(p->fixedUpdates, 50, 1);
    Time::SetTimeScale(0.5f);
    int before = p->fixedUpdates;
    Frames(50, 0.02);
    // Fifty frames of 0.02 s at half speed give 0.5 s of scaled time, which is 25 steps of 0.02 s.
    EXPECT_NEAR(p->fixedUpdates - before, 25, 1);
    Time::SetTimeScale(0);
    before = p->fixedUpdates;
    Frames(50, 0.02);
    EXPECT_EQ(p->fixedUpdates, before);
    // Three runs of 50 frames make 150 updates, including the run at time scale zero that added no
    // physics steps.
    EXPECT_EQ(p->updates, 150);  // frames still run while frozen
    Time::SetTimeScale(1);
    before = p->fixedUpdates;
    engine->RunOneFrame(5.0);  // a five-second stall must not run 250 steps
    EXPECT_LE(p->fixedUpdates - before, engine->Time().maxStepsPerFrame);
    // The cap shortens the catch-up but must not suppress it, so at least one step has to run in
    // the long frame.
    EXPECT_GT(p->fixedUpdates - before, 0);
}

TEST_F(Lifecycle, HiddenObjectsGetNoCallbacksAndAreNotFoundButPathSearchFindsThem) {
    // Only Panel is switched off. Label keeps its own active flag, which lets the test tell an
    // object's own state from the state it gets through its parents.
    auto roots = Build(R"({"objects": [
        {"name": "Root", "tag": "R", "children": [
            {"name": "Panel", "tag": "Hub", "active": false, "children": [
                {"name": "Label", "tag": "Lbl", "components": [{"type": "Probe", "fields": {"label": "lbl"}}]}]}]}]})");
    Frames(3);
    EXPECT_TRUE(EntriesOf("lbl").empty());
    EXPECT_EQ(GameObject::Find("Label"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Lbl"), nullptr);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Hub").empty());
    Transform* label = roots[0]->GetTransform().Find("Panel/Label");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->GetGameObject().ActiveSelf());
    EXPECT_FALSE(label->GetGameObject().ActiveInHierarchy());

    roots[0]->GetTransform().Find("Panel")->GetGameObject().SetActive(true);
    // The lookups see the subtree as soon as SetActive returns, with no frame in between.
    EXPECT_EQ(GameObject::Find("Label"), &label->GetGameObject());
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Hub").size(), 1u);
    // Three earlier frames of 1/60 s add up to 0.05 s. Two physics steps use 0.04 s, and the
    // remaining 0.01 s plus this 0.001 s stays below 0.02 s, so no "fixed" entry appears.
    engine->RunOneFrame(0.001);  // too short for a physics step
    EXPECT_EQ(EntriesOf("lbl"),
              (std::vector<std::string>{"awake", "enable", "start", "update", "late"}));
    roots[0]->SetActive(false);  // hiding a parent hides the subtree
    EXPECT_EQ(EntriesOf("lbl").back(), "disable");
    Frames(2);
    EXPECT_EQ(EntriesOf("lbl").back(), "disable");
}

TEST_F(Lifecycle, DestroyTakesEffectAtFrameEndAndHandlesReadAsNone) {
    GameObject* go = engine->CreateObject("Doomed");
    auto* child = engine->CreateObject("Child");
    // Parenting the child is what carries the destruction of Doomed down to the probe.
    child->GetTransform().SetParent(&go->GetTransform());
    auto* p = child->AddComponent<Probe>();
    p->label = "c";
    Ref<GameObject> ref(go);
    Ref<Probe> probeRef(p);
    Frames(1);

    struct Killer : Behaviour {
        Ref<GameObject> victim;
        bool aliveAfterDestroy = false;
        void Update() override {
            if (!victim)
                return;
            Destroy(victim.Get());
            // The handle is read straight after Destroy, in the same Update, to show that the call
            // merely schedules the removal.
            aliveAfterDestroy = static_cast<bool>(victim);
        }
    };
    auto* killer = engine->CreateObject("Killer")->AddComponent<Killer>();
    killer->victim = go;
    Frames(1);                               // Killer starts and destroys during Update
    EXPECT_TRUE(killer->aliveAfterDestroy);  // still there for the rest of the frame
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    auto e = EntriesOf("c");
    // Without two entries, the index size() - 2 below would wrap around and read outside the
    // vector.
    ASSERT_GE(e.size(), 2u);
    EXPECT_EQ(e[e.size() - 2], "disable");
    EXPECT_EQ(e.back(), "destroy");
}

TEST_F(Lifecycle, DelayedDestroyWaitsScaledSeconds) {
    GameObject* go = engine->CreateObject("Arrow");
    Ref<GameObject> ref(go);
    Destroy(go, 1.0f);
    Frames(30);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0);
    Frames(120);
    EXPECT_TRUE(ref);  // frozen time: the delay does not run out
    Time::SetTimeScale(1);
    // Thirty frames before the freeze and 31 after it give 61/60 s, just past the one-second
    // delay. The 120 frozen frames would have covered two seconds had they counted.
    Frames(31);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyInsideDestroyCallbackAndDuringUpdateIsSafe) {
    struct Chain : Behaviour {
        Ref<GameObject> next;
        void OnDestroy() override {
            if (next)
                Destroy(next.Get());
        }
    };
    auto* a = engine->CreateObject("A")->AddComponent<Chain>();
    auto* b = engine->CreateObject("B")->AddComponent<Chain>();
    Ref<GameObject> c(engine->CreateObject("C"));
    a->next = &b->GetGameObject();
    b->next = c.Get();
    // One call sets off the chain: destroying A queues B from its OnDestroy, and destroying B
    // queues C. A single frame must work through objects queued while others are being destroyed.
    Destroy(&a->GetGameObject());
    Frames(1);
    EXPECT_FALSE(c);
    EXPECT_EQ(engine->LiveObjectCount(), 0u);
}

TEST_F(Lifecycle, DisabledBehaviourGetsNoFrameCallbacksAndEnableRunsEnableStep) {
    auto* p = engine->CreateObject("P")->AddComponent<Probe>();
    p->label = "p";
    // The five frames in this test total 0.005 s, too little for a physics step, so the expected
    // sequence has no "fixed" entry.
    engine->RunOneFrame(0.001);
    Journal().clear();
    p->SetEnabled(false);
    int updates = p->updates;
    for (int i = 0; i < 3; ++i)
        engine->RunOneFrame(0.001);
    EXPECT_EQ(p->updates, updates);
    p->SetEnabled(true);
    engine->RunOneFrame(0.001);
    EXPECT_EQ(p->updates, updates + 1);
    auto e = EntriesOf("p");
    // Enabling again repeats the enable step but not start, which already ran in the first frame.
    EXPECT_EQ(e, (std::vector<std::string>{"disable", "enable", "update", "late"}));
}

}  // namespace bb::test

namespace bb::test {

TEST_F(Lifecycle, BadDataFoundAtCreationStopsTheRunWithItsMessage) {
    struct Reader : Behaviour {
        void Awake() override {
            throw LoadError("maps/broken.map:3: row 2 is 5 blocks wide, not 4");
        }
    };
    GameObject* go = engine->CreateObject("Level");
    LogCapture log;
    // The object is active, so Awake runs inside AddComponent. The exception does not reach the
    // test; it becomes a quit request and a fatal message with the object's name appended.
    go->AddComponent<Reader>();
    EXPECT_TRUE(engine->QuitRequested());
    EXPECT_EQ(engine->FatalError(),
              "maps/broken.map:3: row 2 is 5 blocks wide, not 4 (object 'Level')");
}

}  // namespace bb::test
