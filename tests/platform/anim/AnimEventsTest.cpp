// Clip events, frozen animators and root motion.
#include <cmath>

#include "platform/anim/AnimTestSupport.h"
#include "platform/core/Log.h"

namespace bb::test {

using AnimEvents = AnimTest;

// The swing lasts 1 s, loops, and calls Ping at 0.8 s and PingWith(7) at its start.
TEST_F(AnimEvents, EventFiresOncePerLoopAndSoonerAtHigherSpeed) {
    const double dt = 1.0 / 16;
    const struct {
        float speed;
        int firstFrame;             // frame whose update passes 0.8 of the clip
    } cases[] = {{1, 13}, {2, 7}};  // 13/16 s = 0.8125 s; at speed 2, 7/16 s = 0.4375 s
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Animator* a = MakeDummy("Swinger");
        auto* probe = a->GetGameObject().AddComponent<AnimEventProbe>();
        a->SetSpeed(c.speed);
        Frames(c.firstFrame - 1, dt);
        EXPECT_EQ(probe->pings, 0);
        Frames(1, dt);
        EXPECT_EQ(probe->pings, 1);
        Frames(47 - c.firstFrame, dt);  // to just before 3 s of real time
        EXPECT_EQ(probe->pings, static_cast<int>(3 * c.speed));
        EXPECT_EQ(probe->pingWiths, static_cast<int>(3 * c.speed));
        EXPECT_EQ(probe->lastArg, 7);
    }
}

TEST_F(AnimEvents, FrameThatJumpsOverEventsFiresEachPassOnce) {
    Animator* a = MakeDummy("Swinger");
    auto* probe = a->GetGameObject().AddComponent<AnimEventProbe>();
    a->Evaluate(0);
    EXPECT_EQ(probe->pingWiths, 0);  // no time passed, so not even the start counts yet
    a->Evaluate(0.7f);
    EXPECT_EQ(probe->pingWiths, 1);
    EXPECT_EQ(probe->pings, 0);
    a->Evaluate(0.2f);
    EXPECT_EQ(probe->pings, 1);
    a->Evaluate(0);
    a->Evaluate(0.1f - 1e-3f);
    EXPECT_EQ(probe->pings, 1);
    EXPECT_EQ(probe->pingWiths, 1);
    a->Evaluate(2.5f);  // from about 1.0 to 3.5: starts at 1, 2, 3 and pings at 1.8, 2.8
    EXPECT_EQ(probe->pings, 3);
    EXPECT_EQ(probe->pingWiths, 4);
}

TEST_F(AnimEvents, EventWithoutReceiverWarnsOnce) {
    Animator* first = MakeDummy("Swinger", "First");
    Animator* second = MakeDummy("Swinger", "Second");
    LogCapture log;
    first->Evaluate(2);
    second->Evaluate(2);
    int warnings = 0;
    for (const LogLine& l : log.Lines())
        warnings += l.text.find("event 'Ping'") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 2);  // once per object that lacks it, not once per pass
}

TEST_F(AnimEvents, DisabledAnimatorAndZeroTimeScaleLeaveThePartsAlone) {
    Animator* a = MakeDummy("Swinger");
    auto* probe = a->GetGameObject().AddComponent<AnimEventProbe>();
    Frames(4, 0.1);
    const float time = a->NormalizedTime();

    engine->Time().timeScale = 0;
    const Quat posed = Arm(a).LocalRotation();
    Frames(20, 0.1);
    EXPECT_EQ(a->NormalizedTime(), time);
    EXPECT_EQ(Arm(a).LocalRotation(), posed);
    engine->Time().timeScale = 1;

    a->SetEnabled(false);
    const Quat ragdoll = Math::Euler(30, 40, 50);  // as physics would leave it
    Arm(a).SetLocalRotation(ragdoll);
    Frames(20, 0.1);
    a->Evaluate(0.5f);
    EXPECT_EQ(a->NormalizedTime(), time);
    EXPECT_LT(Math::Angle(Arm(a).LocalRotation(), ragdoll), 1e-3);
    EXPECT_EQ(probe->pings, 0);
}

TEST_F(AnimEvents, RootMotionIsReportedPerUpdateInWorldAxes) {
    // Stride moves 0.5 in its first half second and 1.0 in its second, then loops.
    Animator* a = MakeDummy("Walker");
    a->GetTransform().SetEulerAngles(Vec3(0, 90, 0));  // facing +X
    a->Evaluate(0.25f);
    EXPECT_NEAR(a->DeltaPosition().x, 0.25f, 1e-5);
    EXPECT_NEAR(std::abs(a->DeltaPosition().z), 0, 1e-5);
    a->Evaluate(0.5f);
    EXPECT_NEAR(a->DeltaPosition().x, 0.25f + 0.5f, 1e-5);
    a->Evaluate(0.5f);  // across the loop end: 0.5 of the second half, 0.25 of the next start
    EXPECT_NEAR(a->DeltaPosition().x, 0.5f + 0.25f, 1e-5);
    a->Evaluate(0);
    EXPECT_EQ(a->DeltaPosition(), Vec3(0));
    EXPECT_EQ(a->GetTransform().Position(), Vec3(0));  // reported, not applied
}

TEST_F(AnimEvents, RootMotionMovesTheObjectOnlyWithoutReceiver) {
    Animator* moved = MakeDummy("Walker", "Moved");
    moved->applyRootMotion = true;
    Animator* taken = MakeDummy("Walker", "Taken");
    taken->applyRootMotion = true;
    auto* receiver = taken->GetGameObject().AddComponent<AnimRootProbe>();
    Frames(20, 0.1);  // two whole loops
    EXPECT_NEAR(moved->GetTransform().Position().z, 3.0f, 1e-4);
    EXPECT_EQ(taken->GetTransform().Position(), Vec3(0));
    ASSERT_EQ(receiver->deltas.size(), 20u);
    float sum = 0;
    for (const Vec3& d : receiver->deltas)
        sum += d.z;
    EXPECT_NEAR(sum, 3.0f, 1e-4);
    EXPECT_NEAR(receiver->deltas[0].z, 0.1f, 1e-5);
}

}  // namespace bb::test
