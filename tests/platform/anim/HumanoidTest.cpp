// The shipped Humanoid controller on a six-part box creature built from scene data.
#include <algorithm>

#include "BuildPaths.h"
#include "platform/anim/AnimTestSupport.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {

/// Counts footsteps raised by the walk and run clips; takes the archer's draw events too.
class HumanoidStepProbe : public Behaviour {
    BB_COMPONENT(HumanoidStepProbe, Behaviour)
  public:
    int steps = 0;
    bool charging = false;
    void Step() { ++steps; }
    void ChargeOn() { charging = true; }
    void ChargeOff() { charging = false; }
};
// Clip events find operations by these names, not by the method names. An event without a receiver
// logs a warning, and the test that plays every state fails on any line that is not Info.
BB_REFLECT(HumanoidStepProbe) {
    r.Op("Step", &HumanoidStepProbe::Step);
    r.Op("ChargeSndOn", &HumanoidStepProbe::ChargeOn);
    r.Op("ChargeSndOff", &HumanoidStepProbe::ChargeOff);
}

// Builds the creature from scene text as a game would, on the shipped assets, and lets the tests
// steer it through parameters while they watch the rotations and positions of its parts. The
// animator and the step probe belong to objects of the engine, so both pointers are valid only
// until TearDown.
class HumanoidController : public ::testing::Test {
  protected:
    void SetUp() override {
        Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
        engine = std::make_unique<Engine>();
        auto roots = engine->Loader().BuildFromText(R"({"objects": [{"name": "Zombie",
          "components": [{"type": "Animator", "fields": {"controller": "Humanoid"}}, {"type": "HumanoidStepProbe"}],
          "children": [
            {"name": "Body", "position": [0, 1.1, 0]}, {"name": "Head", "position": [0, 1.75, 0]},
            {"name": "ArmL", "position": [-0.35, 1.5, 0]}, {"name": "ArmR", "position": [0.35, 1.5, 0]},
            {"name": "LegL", "position": [-0.15, 0.75, 0]}, {"name": "LegR", "position": [0.15, 0.75, 0]}]}]})",
                                                    "zombie.json");
        engine->AddToScene(roots);
        animator = roots[0]->GetComponent<Animator>();
        steps = roots[0]->GetComponent<HumanoidStepProbe>();
    }
    void TearDown() override { engine.reset(); }
    Transform& Part(const char* name) { return *animator->GetTransform().Find(name); }
    /// Runs `seconds` of 1/50 s frames and returns the range of a part's pitch over them.
    float PitchRange(const char* part, float seconds) {
        // The limits start beyond any possible pitch, so the first frame replaces both. The result
        // has meaning only if at least one frame runs.
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
            engine->RunOneFrame(0.02);
            float p = PitchOf(Part(part).LocalRotation());
            lo = std::min(lo, p);
            hi = std::max(hi, p);
        }
        return hi - lo;
    }
    void Run(float seconds) {
        // The cast drops any part of a frame: 0.5 s gives 25 frames of 0.02 s, and 0.1 s gives 5.
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i)
            engine->RunOneFrame(0.02);
    }

    std::unique_ptr<Engine> engine;
    Animator* animator = nullptr;
    HumanoidStepProbe* steps = nullptr;
};

TEST_F(HumanoidController, EveryStatePlaysOnTheSixParts) {
    LogCapture log;
    const AnimatorController* c = animator->Controller();
    ASSERT_NE(c, nullptr) << engine->FatalError();
    // One path for each part of the creature. A further path would name a part that it does not
    // have.
    EXPECT_EQ(c->paths.size(), 6u);
    for (const AnimState& s : c->states) {
        animator->Play(s.name);
        Run(0.1f);
    }
    for (const LogLine& l : log.Lines())
        EXPECT_EQ(l.level, LogLevel::Info) << l.text;
}

TEST_F(HumanoidController, LegsSwingWhenWalkingAndRootMotionFollowsForward) {
    // With Forward at its default the creature stands, so the leg may move by less than a degree
    // in two seconds and no step may sound.
    EXPECT_LT(PitchRange("LegL", 2), 1);
    EXPECT_EQ(steps->steps, 0);

    animator->SetFloat("Forward", 1);
    // Gives the change from standing to walking time to settle before the range is measured.
    Run(0.5f);
    EXPECT_GT(PitchRange("LegL", 2), 40);
    // The legs swing in opposite phase, so their pitches cancel out to within a degree at any
    // moment of the walk.
    EXPECT_NEAR(PitchOf(Part("LegL").LocalRotation()), -PitchOf(Part("LegR").LocalRotation()), 1);
    EXPECT_GE(steps->steps, 4);  // four a loop of two seconds

    for (float forward : {0.8f, 1.0f, 2.0f, 3.0f}) {
        SCOPED_TRACE(forward);
        animator->SetFloat("Forward", forward);
        engine->RunOneFrame(0.02);
        // Forward acts as a speed in units per second: at 2.0 a frame of 0.02 s moves 0.04. One
        // frame after the change is enough, so the speed must follow without delay.
        EXPECT_NEAR(Math::Magnitude(animator->DeltaPosition()), forward * 0.02f, 1e-4);
    }
}

TEST_F(HumanoidController, ArmsReachForwardWhileAiming) {
    Run(0.5f);
    animator->SetBool("Aim", true);
    Run(0.6f);
    EXPECT_TRUE(animator->IsInState("Aim"));
    for (const char* arm : {"ArmL", "ArmR"}) {
        // A hanging arm points along -Y, so this is the direction of the hand. A z above 0.98
        // means within about 11 degrees of straight ahead.
        Vec3 hand = Part(arm).LocalRotation() * Vec3(0, -1, 0);
        EXPECT_GT(hand.z, 0.98f) << arm;
    }
    animator->SetBool("Aim", false);
    Run(0.6f);
    EXPECT_TRUE(animator->IsInState("Grounded"));
    EXPECT_LT((Part("ArmR").LocalRotation() * Vec3(0, -1, 0)).y, -0.9f);
}

TEST_F(HumanoidController, ImpactsReactAndReturnUntilDeathWhichRebindUndoes) {
    Run(0.2f);
    for (const char* trigger : {"impact1", "impact2", "impact3", "impact4"}) {
        SCOPED_TRACE(trigger);
        animator->SetTrigger(trigger);
        Run(0.1f);
        // Adding 6 skips the letters of "impact" and leaves the digit, so "impact3" expects the
        // state "Impact3".
        EXPECT_EQ(animator->CurrentStateName(), "Impact" + std::string(trigger + 6));
        Run(0.6f);
        EXPECT_TRUE(animator->IsInState("Grounded"));
    }

    const Vec3 standing = Part("Body").LocalPosition();
    animator->SetBool("Die", true);
    Run(1.5f);
    // Sent while the creature lies dead, where an impact must not bring it back to its feet.
    animator->SetTrigger("impact2");
    Run(0.2f);
    EXPECT_TRUE(animator->IsInState("Death"));
    EXPECT_LT(Part("Body").LocalPosition().y, standing.y - 0.5f);

    animator->Rebind();
    // An update right after Rebind would lead back to Death if Die had kept its value, so staying
    // in Grounded shows that it was cleared.
    animator->Evaluate(0);
    EXPECT_TRUE(animator->IsInState("Grounded"));
    EXPECT_EQ(Part("Body").LocalPosition(), standing);
    EXPECT_FALSE(animator->GetBool("Die"));
}

}  // namespace bb::test
