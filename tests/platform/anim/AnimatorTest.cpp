// Controller behaviour: parameters, transitions, triggers, Play, Rebind and blending.
#include "platform/anim/AnimTestSupport.h"
#include "platform/core/Log.h"

namespace bb::test {

using AnimatorStates = AnimTest;

// Steers animators through their parameters and checks the state, the clip time and the arm's
// pitch that result. Frames moves time through the whole engine, while Evaluate updates one
// animator directly. Evaluate(0) takes due transitions and applies the pose without advancing
// time, which lets a test look at the moment a state is entered.
TEST_F(AnimatorStates, ParametersStartAtTheirDefaultsAndWarnOnceForUnknownNames) {
    Animator* a = MakeDummy("Test");
    EXPECT_FLOAT_EQ(a->GetFloat("Rate"), 1);
    a->SetFloat("Forward", 0.25f);
    a->SetInteger("Mode", 3);
    a->SetBool("Aim", true);
    EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 0.25f);
    EXPECT_EQ(a->GetInteger("Mode"), 3);
    EXPECT_TRUE(a->GetBool("Aim"));

    LogCapture log;
    a->SetFloat("Speed", 1);
    a->SetFloat("Speed", 2);
    // The two calls for "Speed" give one warning and this one gives another, so two lines are
    // expected in total. The value of Aim must survive the wrong call.
    a->SetFloat("Aim", 1);  // a bool, not a float
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.ContainsPart("no float parameter 'Speed'"));
    EXPECT_TRUE(log.ContainsPart("parameter 'Aim' of controller 'Test' is a bool, not a float"));
    EXPECT_TRUE(a->GetBool("Aim"));
}

TEST_F(AnimatorStates, TransitionsFollowEachKindOfCondition) {
    struct Case {
        const char* what;
        void (*set)(Animator&);
        void (*clear)(Animator&);
        const char* state;
    };
    // Each case sets a parameter that leads out of Idle and then a value that leads back, so both
    // directions are tested. The lambdas capture nothing and therefore convert to plain function
    // pointers.
    const Case cases[] = {
        {"bool true", [](Animator& a) { a.SetBool("Aim", true); },
         [](Animator& a) { a.SetBool("Aim", false); }, "Aim"},
        {"int equals", [](Animator& a) { a.SetInteger("Mode", 2); },
         [](Animator& a) { a.SetInteger("Mode", 0); }, "Special"},
        {"float greater", [](Animator& a) { a.SetFloat("Forward", 0.8f); },
         [](Animator& a) { a.SetFloat("Forward", 0.2f); }, "Moving"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Animator* a = MakeDummy("Test");
        Frames(2, 0.1);
        EXPECT_TRUE(a->IsInState("Idle"));
        c.set(*a);
        Frames(1, 0.1);
        EXPECT_EQ(a->CurrentStateName(), c.state);
        // The condition still holds for three more frames, and the state must neither fall back
        // nor move on.
        Frames(3, 0.1);
        EXPECT_EQ(a->CurrentStateName(), c.state);
        c.clear(*a);
        Frames(1, 0.1);
        EXPECT_EQ(a->CurrentStateName(), "Idle");
    }
}

TEST_F(AnimatorStates, AnyStateTransitionLeavesEveryStateButDoesNotRestartItsTarget) {
    const struct {
        const char* from;
        void (*hold)(Animator&);  // keeps the state from leaving by itself
    } cases[] = {{"Idle", [](Animator&) {}},
                 {"Aim", [](Animator& a) { a.SetBool("Aim", true); }},
                 {"Moving", [](Animator& a) { a.SetFloat("Forward", 1); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        Animator* a = MakeDummy("Test");
        c.hold(*a);
        // The parameter is held before Play, since otherwise the state's own way out could be
        // taken in the very next frame and the check of the starting state would fail.
        a->Play(c.from);
        Frames(1, 0.1);
        ASSERT_EQ(a->CurrentStateName(), c.from);
        a->SetBool("Dead", true);
        Frames(1, 0.1);
        EXPECT_EQ(a->CurrentStateName(), "Dead");
        Frames(5, 0.1);
        EXPECT_EQ(a->CurrentStateName(), "Dead");
        // Dead stays true all the while, so a transition that re-entered its own target would keep
        // the time near 0. Reaching 0.5 shows that the state was entered once and ran on.
        EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-4);
    }
}

TEST_F(AnimatorStates, TriggerFiresOneTransitionAndIsConsumed) {
    Animator* a = MakeDummy("Test");
    Frames(1, 0.1);
    a->SetTrigger("Hit");
    Frames(1, 0.1);
    EXPECT_EQ(a->CurrentStateName(), "Attack");
    // GetBool also reads triggers, which shows here that taking the transition cleared it.
    EXPECT_FALSE(a->GetBool("Hit"));
    Frames(6, 0.1);  // the half-second clip ends and leaves by exit time
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    // A trigger that was not consumed would start Attack again within this second.
    Frames(10, 0.1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");

    // A trigger that no transition of the current state tests waits for one that does.
    a->SetBool("Aim", true);
    Frames(1, 0.1);
    a->SetTrigger("Hit");
    Frames(3, 0.1);
    EXPECT_EQ(a->CurrentStateName(), "Aim");
    EXPECT_TRUE(a->GetBool("Hit"));
    a->SetBool("Aim", false);
    // The waiting trigger needs two steps: the first frame may lead from Aim to Idle, and the
    // second from Idle to Attack.
    Frames(2, 0.1);
    EXPECT_EQ(a->CurrentStateName(), "Attack");

    a->Play("Idle");
    a->SetTrigger("Hit");
    // Withdrawn before any update has seen it, so no transition may follow.
    a->ResetTrigger("Hit");
    Frames(2, 0.1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

TEST_F(AnimatorStates, PlayStartsAStateFromItsStart) {
    Animator* a = MakeDummy("Test");
    Frames(3, 0.1);
    EXPECT_NEAR(a->NormalizedTime(), 0.3f, 1e-4);
    a->Play("Idle");
    // Applies the pose of the new state at time 0. Play alone is not relied on to move the arm.
    a->Evaluate(0);
    EXPECT_EQ(a->NormalizedTime(), 0);
    EXPECT_NEAR(PitchOf(Arm(a).LocalRotation()), 0, 1e-3);  // the swing's first key
    a->SetBool("Aim", true);  // or Aim's own transition leads straight back
    a->Play("Aim");
    a->Evaluate(0);
    EXPECT_EQ(a->CurrentStateName(), "Aim");
    EXPECT_NEAR(PitchOf(Arm(a).LocalRotation()), 90, 1e-2);

    LogCapture log;
    a->Play("Nowhere");
    EXPECT_EQ(a->CurrentStateName(), "Aim");
    EXPECT_TRUE(log.ContainsPart("no state 'Nowhere'"));
}

TEST_F(AnimatorStates, NormalizedTimeCountsLoops) {
    Animator* a = MakeDummy("Test");
    a->Evaluate(1.5f);  // the swing lasts 1 s
    EXPECT_NEAR(a->NormalizedTime(), 1.5f, 1e-5);
    // The whole loop is dropped for the pose: 1.5 is the middle of the swing, where the arm is at
    // 90 degrees, while the reported time keeps counting.
    EXPECT_NEAR(PitchOf(Arm(a).LocalRotation()), 90, 1e-2);
    a->SetSpeed(0.5f);
    // One second at half speed adds 0.5, from 1.5 to 2.0.
    a->Evaluate(1);
    EXPECT_NEAR(a->NormalizedTime(), 2.0f, 1e-5);
}

TEST_F(AnimatorStates, RebindReturnsToTheInitialStateDefaultsAndRestPose) {
    Animator* a = MakeDummy("Test");
    const Quat rest = Arm(a).LocalRotation();
    a->SetBool("Aim", true);
    a->SetInteger("Mode", 5);
    Frames(10, 0.1);
    ASSERT_EQ(a->CurrentStateName(), "Aim");
    // Makes sure the arm is well away from rest, or the check after Rebind could pass without
    // anything being restored.
    ASSERT_GT(Math::Angle(Arm(a).LocalRotation(), rest), 45);

    // State, parameters and pose must all be back straight after the call, before any update runs.
    a->Rebind();
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_FALSE(a->GetBool("Aim"));
    EXPECT_EQ(a->GetInteger("Mode"), 0);
    EXPECT_LT(Math::Angle(Arm(a).LocalRotation(), rest), 1e-3);
    // An update can take transitions, so this would leave Idle at once if Aim had kept its value.
    a->Evaluate(0);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_EQ(a->NormalizedTime(), 0);
}

TEST_F(AnimatorStates, CrossfadeMovesFromTheOldPoseOverItsDuration) {
    Animator* a = MakeDummy("Test");
    a->Evaluate(0);
    const float start = PitchOf(Arm(a).LocalRotation());
    a->SetBool("Aim", true);
    a->Evaluate(0);  // enters Aim with a 0.25 s fade
    EXPECT_TRUE(a->IsInTransition());
    a->Evaluate(0.125f);
    // Half of the 0.25 s fade has passed, so the pitch lies midway: from a start of 0 it is 45.
    // The old side is the pose measured at the start, not one that plays on.
    EXPECT_NEAR(PitchOf(Arm(a).LocalRotation()), start + (90 - start) * 0.5f, 0.5f);
    a->Evaluate(0.125f);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_NEAR(PitchOf(Arm(a).LocalRotation()), 90, 1e-2);
}

TEST_F(AnimatorStates, BlendFollowsItsFloatParameter) {
    const struct {
        float forward;
        // Between 0 and 1 the values rise evenly, so 0.25 gives a quarter of 90 degrees and of
        // speed 2. Outside that range they stay at the ends, as -1 and 3 show.
        float pitch;
        float rootSpeed;
    } cases[] = {{-1, 0, 0},    {0, 0, 0},  {0.25f, 22.5f, 0.5f},
                 {0.5f, 45, 1}, {1, 90, 2}, {3, 90, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.forward);
        Animator* a = MakeDummy("Blend");
        a->SetFloat("Forward", c.forward);
        a->Evaluate(0.5f);
        EXPECT_NEAR(PitchOf(Arm(a).LocalRotation()), c.pitch, 1e-2);
        EXPECT_NEAR(a->DeltaPosition().z, c.rootSpeed * 0.5f, 1e-4);
    }
}

TEST_F(AnimatorStates, SpeedParameterScalesItsState) {
    Animator* a = MakeDummy("Test");
    a->SetFloat("Forward", 1);
    // Enters Moving with no time passed, so the next step starts from 0 and gives 0.1 s times rate
    // 3, or 0.3.
    a->Evaluate(0);
    ASSERT_EQ(a->CurrentStateName(), "Moving");
    a->SetFloat("Rate", 3);
    a->Evaluate(0.1f);
    EXPECT_NEAR(a->NormalizedTime(), 0.3f, 1e-5);
}

}  // namespace bb::test
