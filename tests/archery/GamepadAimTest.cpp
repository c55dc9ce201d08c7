// The archery controls on a gamepad: the right trigger draws and shoots, B cancels, sticks look.
#include "archery/ArcheryTestSupport.h"
#include "archery/ForCamRotate.h"
#include "flow/SceneVocabulary.h"
#include "platform/input/GamepadTestSupport.h"
#include "platform/render/Camera.h"

namespace bb::test {
namespace {

// Plays the first level through a virtual gamepad and checks drawing, aiming, shooting, cancelling
// and turning the view from cover. SetUp plugs the pad in before the level opens, and each test
// sets a stick, trigger or button and then runs frames so the game can react. Stick and trigger
// values stay as set until changed, so a test must centre or release them itself. Turns are
// measured as a heading in degrees taken from the forward vector, 0 along +Z and 90 along +X.
float Yaw(const Transform& t) {
    const Vec3 f = t.Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

class GamepadAim : public ArcheryTest {
  protected:
    void SetUp() override {
        ArcheryTest::SetUp();
        pad = PlugInGamepad(*engine);
        ASSERT_TRUE(pad->Attached());
        Open(Scenes::FirstLevel);
    }
    void TearDown() override {
        // The pad was plugged into the engine, so it goes before the base class tears down.
        pad.reset();
        ArcheryTest::TearDown();
    }
    // Leaves the trigger held on return, so the caller decides how the draw ends. The 300-frame
    // cap turns a draw that never fills into a failed assertion instead of a hang.
    bool PullUntilDrawn() {
        pad->SetTrigger(true, 1);
        for (int i = 0; i < 300 && !Button().CanShoot; ++i)
            Frames(1);
        return Button().CanShoot;
    }
    Transform& View() { return Camera::Main()->GetTransform(); }
    std::unique_ptr<VirtualGamepad> pad;
};

TEST_F(GamepadAim, TheRightTriggerDrawsTheRightStickAimsAndLettingGoShoots) {
    const int before = Button().Arrows;
    ASSERT_TRUE(PullUntilDrawn());
    EXPECT_EQ(Button().PressPointer(), GamepadPointerId);
    const float yaw = Yaw(View());
    pad->SetStick(true, Vec2(1, 0));
    Frames(20);
    pad->SetStick(true, Vec2(0));
    Frames(2);
    EXPECT_GT(std::abs(Yaw(View()) - yaw), 2.0f) << "the right stick turned the aim";
    EXPECT_EQ(ArrowsInFlight(), 0);

    pad->SetTrigger(true, 0);
    Frames(1);
    EXPECT_EQ(ArrowsInFlight(), 1);
    EXPECT_EQ(Button().Arrows, before - 1);
}

TEST_F(GamepadAim, BCancelsTheDrawAndAPadUnpluggedMidDrawLoosesNothing) {
    const int before = Button().Arrows;
    ASSERT_TRUE(PullUntilDrawn());
    pad->SetButton(GamepadButton::B, true);
    Frames(2);
    // The trigger is still fully pulled here, so it is B that ended the press.
    EXPECT_EQ(Button().PressPointer(), RotatingBtn::NoPointer);
    pad->SetButton(GamepadButton::B, false);
    // Letting go after a cancel must not count as a shot; the second that follows would reveal a
    // late arrow.
    pad->SetTrigger(true, 0);
    Seconds(1);
    EXPECT_EQ(ArrowsInFlight(), 0);
    EXPECT_FALSE(Button().Zooming);

    ASSERT_TRUE(PullUntilDrawn()) << "a fresh pull draws again";
    pad.reset();
    Seconds(1);
    EXPECT_EQ(ArrowsInFlight(), 0);
    EXPECT_EQ(Button().Arrows, before);
    EXPECT_EQ(Button().PressPointer(), RotatingBtn::NoPointer);
}

TEST_F(GamepadAim, InCoverTheLeftStickDragsTheView) {
    ForCamRotate& rig = *GameObject::FindWithTag(Tags::CameraTP)->GetComponent<ForCamRotate>();
    // The rig replaces its scene rotation on its first frame, so the starting yaw is read after
    // that.
    Frames(2);
    const float yaw = Yaw(rig.GetTransform());
    pad->SetStick(false, Vec2(-1, 0));
    Frames(20);
    pad->SetStick(false, Vec2(0));
    // The rig's yaw trails the drag by a frame; without this wait the last of the turn would show
    // up in the hold check below.
    Frames(2);
    const float turned = Yaw(rig.GetTransform()) - yaw;
    EXPECT_LT(turned, -2.0f) << "left turns left";
    Frames(10);
    EXPECT_FLOAT_EQ(Yaw(rig.GetTransform()) - yaw, turned) << "a centred stick holds the view";
    EXPECT_EQ(ArrowsInFlight(), 0);
}

}  // namespace
}  // namespace bb::test
