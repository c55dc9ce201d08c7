// Mouse look: yaw and pitch from the mouse, clamping, the view lock and the pointer lock.
#include "archery/FirstPersonController.h"
#include "archery/FpsTestSupport.h"
#include "platform/app/Settings.h"
#include "platform/render/Camera.h"

namespace bb::test {
namespace {

// Moves a scripted mouse over a first-person controller and checks the body's yaw and the camera's
// pitch after each step. Walker builds the player from look settings and remembers its camera, so
// it must run before a test reads `camera`; Mouse queues a movement and runs the one frame that
// uses it. Ten pixels make one axis unit, which the sensitivity turns into degrees: turning right
// is positive yaw, looking up is negative pitch. The pointer tests at the end use the same player
// but read the global cursor state.
class MouseLookTest : public FpsTest {
  protected:
    void SetUp() override {
        FpsTest::SetUp();
        Ground();
    }
    // The text is pasted into the player's JSON as it is, so it must be a complete object; "{}"
    // keeps the default look. If no player is built, null is returned and `camera` stays unset.
    FirstPersonController* Walker(const std::string& look = "{}") {
        FirstPersonController* p = Player(R"({"m_MouseLook": )" + look + "}");
        if (p)
            camera = &p->m_Camera->GetTransform();
        return p;
    }
    void Mouse(Vec2 pixels) {
        Script().MouseMoveBy(pixels);
        Frames(1);
    }
    Transform* camera = nullptr;
};

TEST_F(MouseLookTest, MouseXTurnsTheBodyAndMouseYPitchesTheCamera) {
    // The two sensitivities differ so that mixed-up axes show: 50 pixels sideways give 10 degrees
    // with the right one and 15 with the other.
    FirstPersonController* p = Walker(R"({"XSensitivity": 2, "YSensitivity": 3})");
    Mouse({50, 0});  // "Mouse X" 5, times 2
    EXPECT_NEAR(Yaw(p->GetTransform()), 10, 1e-3f);
    EXPECT_NEAR(LocalPitch(*camera), 0, 1e-3f);
    Mouse({0, 20});  // "Mouse Y" 2, times 3: moving the mouse up looks up
    EXPECT_NEAR(LocalPitch(*camera), -6, 1e-3f);
    EXPECT_NEAR(Yaw(p->GetTransform()), 10, 1e-3f);
    Frames(5);  // no movement, no drift
    EXPECT_NEAR(Yaw(p->GetTransform()), 10, 1e-3f);
    EXPECT_NEAR(LocalPitch(*camera), -6, 1e-3f);
}

TEST_F(MouseLookTest, InvertYTurnsThePitchTheOtherWayAndLeavesTheYaw) {
    FirstPersonController* p = Walker(R"({"XSensitivity": 2, "YSensitivity": 3})");
    Settings inverted;
    inverted.Set("input.invert_y", true);
    // Changed after the player is built, so the look has to heed the setting during play.
    Settings::SetCurrent(inverted);
    Mouse({50, 20});
    EXPECT_NEAR(LocalPitch(*camera), 6, 1e-3f) << "moving the mouse up looks down";
    EXPECT_NEAR(Yaw(p->GetTransform()), 10, 1e-3f);
    // Settings are global, so the default goes back. The same upward move then takes 6 degrees off
    // again and lands on 0.
    Settings::SetCurrent(Settings());
    Mouse({0, 20});
    EXPECT_NEAR(LocalPitch(*camera), 0, 1e-3f);
}

TEST_F(MouseLookTest, PitchIsClampedAndYawOnlyWhenAsked) {
    // Unequal limits, so a swapped sign or a swapped pair would show.
    FirstPersonController* p = Walker(R"({"MinimumX": -60, "MaximumX": 70})");
    for (int i = 0; i < 10; ++i)
        Mouse({0, 100});  // 20 degrees up per frame
    EXPECT_NEAR(LocalPitch(*camera), -60, 1e-2f);
    // The ten moves asked for 200 degrees up but the pitch stopped at -60, and 20 degrees down
    // gives -40. Had the excess been stored, this move would still leave it at the limit.
    Mouse({0, -100});
    EXPECT_NEAR(LocalPitch(*camera), -40, 1e-2f) << "no wind-up beyond the limit";
    for (int i = 0; i < 10; ++i)
        Mouse({0, -100});
    EXPECT_NEAR(LocalPitch(*camera), 70, 1e-2f);
    Mouse({600, 0});  // 120 degrees: no yaw clamp by default
    EXPECT_NEAR(Yaw(p->GetTransform()), 120, 1e-2f);
}

TEST_F(MouseLookTest, YawClampHoldsTheBodyWithinItsLimits) {
    FirstPersonController* p = Walker(R"({"clampHorizontalRotation": true})");
    // Each move asks for 30 degrees: the first reaches 30, the second would reach 60 and is held
    // at 40.
    for (int i = 0; i < 4; ++i)
        Mouse({150, 0});
    EXPECT_NEAR(Yaw(p->GetTransform()), 40, 1e-2f);
    // From 40 the body goes to 10, then -20, and the third move is held at -40.
    for (int i = 0; i < 8; ++i)
        Mouse({-150, 0});
    EXPECT_NEAR(Yaw(p->GetTransform()), -40, 1e-2f);
}

TEST_F(MouseLookTest, WithoutThePitchClampTheCameraCanTurnOver) {
    Walker(R"({"clampVerticalRotation": false})");
    Mouse({0, -500});  // 100 degrees down
    // The player starts out facing +z, so after 100 degrees the forward z is cos 100, about -0.17.
    Vec3 forward = camera->Forward();
    EXPECT_LT(forward.z, 0) << "past straight down, facing backwards";
}

// An angle put in and the angle expected back, in degrees, used for either axis.
struct ClampCase {
    float degrees;
    float expected;
};

TEST_F(MouseLookTest, ClampingAboutOneAxisKeepsTheAngleWithinTheLimits) {
    MouseLook look;  // -90..90 about X, -40..40 about Y
    const ClampCase aboutX[] = {{0, 0}, {45, 45}, {-89, -89}, {120, 90}, {-150, -90}};
    for (const auto& c : aboutX) {
        Quat q = look.ClampRotationAroundXAxis(Math::Euler(c.degrees, 0, 0));
        // Compared by the angle between the rotations and not by components, since a quaternion
        // and its negative are the same rotation.
        EXPECT_NEAR(Math::Angle(q, Math::Euler(c.expected, 0, 0)), 0, 0.05f) << c.degrees;
    }
    const ClampCase aboutY[] = {{30, 30}, {70, 40}, {-100, -40}};
    for (const auto& c : aboutY) {
        Quat q = look.ClampRotationAroundYAxis(Math::Euler(0, c.degrees, 0));
        EXPECT_NEAR(Math::Angle(q, Math::Euler(0, c.expected, 0)), 0, 0.05f) << c.degrees;
    }
}

TEST_F(MouseLookTest, SmoothLookEasesTowardTheTarget) {
    FirstPersonController* p = Walker(R"({"smooth": true, "smoothTime": 6})");
    Mouse({100, 0});  // target 20 degrees; one frame covers 6/60 of the way
    EXPECT_NEAR(Yaw(p->GetTransform()), 2, 0.05f);
    // Each frame leaves nine tenths of the rest, so after 120 frames far less than the tolerance
    // remains.
    Seconds(2);
    EXPECT_NEAR(Yaw(p->GetTransform()), 20, 0.05f);
}

TEST_F(MouseLookTest, TheViewLockFreezesTheLook) {
    FirstPersonController* p = Walker();
    p->LockRotateView = true;
    Mouse({100, 40});
    EXPECT_NEAR(Yaw(p->GetTransform()), 0, 1e-3f);
    EXPECT_NEAR(LocalPitch(*camera), 0, 1e-3f);
    p->LockRotateView = false;
    // Yields 10 degrees on its own; with the locked 100 pixels added it would be 30.
    Mouse({50, 0});
    EXPECT_NEAR(Yaw(p->GetTransform()), 10, 1e-3f) << "the locked movement is not replayed";
}

TEST_F(MouseLookTest, RestoreLookFacesAheadAndLocksUntilUnlocked) {
    FirstPersonController* p = Walker();
    // Turns to yaw 20 and pitch -8, so both have something to be reset from.
    Mouse({100, 40});
    p->RestoreLook();
    EXPECT_TRUE(p->LockRotateView);
    EXPECT_NEAR(Yaw(p->GetTransform()), 0, 1e-3f);
    Mouse({100, 0});
    EXPECT_NEAR(Yaw(p->GetTransform()), 0, 1e-3f);
    p->UnlockView();
    EXPECT_FALSE(p->LockRotateView);
    // A look that kept its old targets would jump to yaw 30 and pitch -8 here.
    Mouse({50, 0});
    EXPECT_NEAR(Yaw(p->GetTransform()), 10, 1e-3f) << "from straight ahead";
    EXPECT_NEAR(LocalPitch(*camera), 0, 1e-3f) << "the camera target was reset too";
}

TEST_F(MouseLookTest, RestoreAndUnlockDoNothingUnderTouchControls) {
    // The starting yaw of 30 makes a wrongly applied reset to 0 visible.
    FirstPersonController* p = Player(R"({"PcControls": false})", Vec3(0), 30);
    p->RestoreLook();
    EXPECT_NEAR(Yaw(p->GetTransform()), 30, 1e-3f);
    p->UnlockView();
    EXPECT_TRUE(p->LockRotateView) << "phones keep the mouse out of the view";
}

TEST_F(MouseLookTest, EscapeFreesThePointerAndAClickLocksItAgain) {
    Walker();
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
    Tap(KeyCode::Escape);
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::Visible());
    Frames(10);
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None) << "stays free";
    Script().MouseButtonDown(0);
    Frames(1);
    Script().MouseButtonUp(0);
    Frames(1);
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::Visible());
}

TEST_F(MouseLookTest, WithoutTheLockWishTheControllerLeavesThePointerAlone) {
    FirstPersonController* p = Walker();
    // Takes effect at once: the pointer is checked as free before any frame runs.
    p->m_MouseLook.SetCursorLock(false);
    EXPECT_FALSE(p->m_MouseLook.lockCursor);
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::Visible());
    // The same click locks the pointer in the test above; without the wish it must change nothing.
    Script().MouseButtonDown(0);
    Frames(1);
    Script().MouseButtonUp(0);
    Frames(2);
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::Visible());
}

}  // namespace
}  // namespace bb::test
