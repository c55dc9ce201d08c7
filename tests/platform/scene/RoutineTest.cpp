// Routines and delayed calls: clocks, ownership, stopping and drift.
#include "platform/scene/SceneTestSupport.h"

namespace bb::test {

namespace {
// The routines here wait on scaled time, real time or the next frame and leave a trace as a time
// stamp or a step count. Tests start them through a behaviour, advance a known number of frames
// and compare the trace with the time that should have passed. The endless loops end only when the
// engine stops them, which the tests trigger by handle, by hiding the object or by destroying it.
// Smaller local behaviours cover stopping from inside a routine, the immediate first run and the
// end-of-frame wait.
struct Waiter : Behaviour {
    std::vector<double> stamps;
    int steps = 0;
    Routine Scaled(float s) {
        co_await WaitSeconds(s);
        stamps.push_back(Time::Seconds());
    }
    Routine Real(float s) {
        co_await WaitRealSeconds(s);
        stamps.push_back(Time::UnscaledSeconds());
    }
    Routine Ticker(float every) {
        for (;;) {
            co_await WaitSeconds(every);
            ++steps;
        }
    }
    Routine Frames() {
        for (;;) {
            co_await NextFrame();
            ++steps;
        }
    }
};
}  // namespace

using Routines = SceneTest;

TEST_F(Routines, ScaledWaitFreezesAtTimeScaleZeroWhileRealWaitRuns) {
    auto* w = engine->CreateObject("W")->AddComponent<Waiter>();
    w->StartCoroutine(w->Scaled(0.5f));
    w->StartCoroutine(w->Real(0.1f));
    Time::SetTimeScale(0);
    Frames(12);                       // 0.2 s of real time
    ASSERT_EQ(w->stamps.size(), 1u);  // only the real-time wait finished
    // A wait finishes on the first frame at or after its due time, so the stamp may be late by up
    // to one frame.
    EXPECT_NEAR(w->stamps[0], 0.1, 1.0 / 60 + 1e-6);
    Frames(60);
    EXPECT_EQ(w->stamps.size(), 1u);
    Time::SetTimeScale(1);
    // Thirty-one frames are about 0.517 s, just past the 0.5 s wait. The 72 frozen frames added
    // nothing to scaled time.
    Frames(31);
    ASSERT_EQ(w->stamps.size(), 2u);
    EXPECT_NEAR(w->stamps[1], 0.5, 1.0 / 60 + 1e-6);
}

TEST_F(Routines, RepeatedWaitsDoNotDriftByAFramePerWait) {
    auto* w = engine->CreateObject("W")->AddComponent<Waiter>();
    w->StartCoroutine(w->Ticker(0.05f));  // not a whole number of 1/60 frames
    Frames(600);                          // ten seconds
    // Ten seconds hold 200 waits of 0.05 s. If each wait cost one extra frame, four frames instead
    // of three, there would be just 150 steps.
    EXPECT_NEAR(w->steps, 200, 1);
}

TEST_F(Routines, StoppedWhenObjectIsHiddenOrDestroyedButNotWhenBehaviourIsDisabled) {
    GameObject* go = engine->CreateObject("W");
    auto* w = go->AddComponent<Waiter>();
    RoutineHandle h = w->StartCoroutine(w->Frames());
    Frames(3);
    EXPECT_EQ(w->steps, 3);
    w->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(w->steps, 5);  // disabling the component keeps its routines
    EXPECT_TRUE(engine->IsRoutineRunning(h));
    // Hiding the object stops the routine at once, so the handle is already dead before another
    // frame runs.
    go->SetActive(false);
    EXPECT_FALSE(engine->IsRoutineRunning(h));
    go->SetActive(true);
    Frames(2);
    EXPECT_EQ(w->steps, 5);  // not resumed by showing the object again

    auto* w2 = engine->CreateObject("W2")->AddComponent<Waiter>();
    RoutineHandle h2 = w2->StartCoroutine(w2->Frames());
    Destroy(&w2->GetGameObject());
    // The second routine ends with its object, whose destruction completes in this frame. After
    // that neither object has a routine left.
    Frames(1);
    EXPECT_FALSE(engine->IsRoutineRunning(h2));
    EXPECT_EQ(engine->RoutineCount(), 0u);
}

TEST_F(Routines, StopByHandleAndSelfStopInsideTheRoutine) {
    auto* w = engine->CreateObject("W")->AddComponent<Waiter>();
    RoutineHandle a = w->StartCoroutine(w->Frames());
    RoutineHandle b = w->StartCoroutine(w->Ticker(0.1f));
    // Had this routine kept running, it would have added 30 steps to the five from the ticker.
    w->StopCoroutine(a);
    Frames(30);
    EXPECT_EQ(w->steps, 5);  // only the ticker ran: 0.1 s steps over 0.5 s
    EXPECT_TRUE(engine->IsRoutineRunning(b));

    struct SelfStopper : Behaviour {
        int after = 0;
        Routine Run() {
            co_await NextFrame();
            StopAllCoroutines();
            ++after;  // still runs to the next wait; the frame is freed there
            co_await NextFrame();
            ++after;
        }
    };
    auto* s = engine->CreateObject("S")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Run());
    Frames(5);
    // The increment right after StopAllCoroutines counts, and the one behind the next wait is
    // never reached.
    EXPECT_EQ(s->after, 1);
}

TEST_F(Routines, StartRunsToTheFirstWaitAtOnceAndInactiveObjectsCannotStartOne) {
    struct Immediate : Behaviour {
        int reached = 0;
        Routine Run() {
            ++reached;
            co_await NextFrame();
            ++reached;
        }
    };
    GameObject* go = engine->CreateObject("I");
    auto* i = go->AddComponent<Immediate>();
    i->StartCoroutine(i->Run());
    EXPECT_EQ(i->reached, 1);
    Frames(1);
    EXPECT_EQ(i->reached, 2);

    go->SetActive(false);
    LogCapture log;
    // Calling Run creates the routine without running its body. The refused start returns a handle
    // that reads as false, and reached stays at 2.
    EXPECT_FALSE(i->StartCoroutine(i->Run()));
    EXPECT_EQ(i->reached, 2);
}

TEST_F(Routines, InvokeAndInvokeRepeatingFollowScaledTimeAndCancel) {
    auto* p = engine->CreateObject("P")->AddComponent<Probe>();
    int once = 0, repeated = 0;
    p->Invoke([&] { ++once; }, 0.5f);
    // The first delay is 0.1 s and the interval 0.2 s, so the sixth call would be due at 1.1 s,
    // after the first 60 frames.
    p->InvokeRepeating([&] { ++repeated; }, 0.1f, 0.2f);
    p->Invoke("Poke", 0.25f);
    Frames(60);  // one second: repeats at 0.1, 0.3, 0.5, 0.7, 0.9
    EXPECT_EQ(once, 1);
    EXPECT_EQ(p->pokes, 1);
    EXPECT_EQ(repeated, 5);
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(repeated, 5);
    Time::SetTimeScale(1);
    // Without this, the next 60 frames would pass 1.1 s and the calls would continue.
    p->CancelInvoke();
    Frames(60);
    EXPECT_EQ(repeated, 5);
    EXPECT_FALSE(p->IsInvoking());
}

TEST_F(Routines, EndOfFrameRoutineRunsAfterLateUpdate) {
    struct Capture : Behaviour {
        std::vector<std::string> seen;
        void LateUpdate() override { seen.push_back("late"); }
        Routine Run() {
            co_await WaitEndOfFrame();
            seen.push_back("end");
        }
    };
    auto* c = engine->CreateObject("C")->AddComponent<Capture>();
    Frames(1);
    // Removes the "late" entry of the first frame. The routine started below reaches its wait at
    // once, so its "end" falls into the next frame.
    c->seen.clear();
    c->StartCoroutine(c->Run());
    Frames(1);
    EXPECT_EQ(c->seen, (std::vector<std::string>{"late", "end"}));
}

}  // namespace bb::test
