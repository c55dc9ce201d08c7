// The camera rig: drag to yaw and pitch, limits, sensitivity sources, and stepping aside.
#include "archery/FirstPersonController.h"
#include "archery/ForCamRotate.h"
#include "archery/FpsTestSupport.h"
#include "platform/ui/Slider.h"

namespace bb::test {
namespace {

// Drives a camera rig with scripted pointer drags and checks the angles it keeps against the
// rotations it applies. SetUp builds the drag panel, a tilted rig with a child pivot, and a
// slider; Drag presses and moves, and later moves in a test carry on from the same held pointer.
// Within a frame the rig turns itself by the stored yaw, then reads the drag, moves the pivot's
// pitch, and last copies the slider into its sensitivity. Many expected values depend on that
// order. Stored angles have the opposite sign to the turn: a drag to the right lowers _RotatingY
// and raises the yaw.
class CameraRigTest : public FpsTest {
  protected:
    void SetUp() override {
        FpsTest::SetUp();
        ASSERT_NE(BuildOnCanvas("DragPanel"), nullptr);
        auto roots = Build(R"({"objects": [
          {"name": "Archer", "tag": "Player"},
          {"name": "Rig", "tag": "CameraTP", "rotation": [10, 35, 5],
           "components": [{"type": "ForCamRotate", "fields": {
             "_mouseSensivity": 40, "TiltMax": 30, "TiltMin": 20,
             "HorizontalMin": -45, "HorizontalMax": 45, "Pivot": "Rig/Pivot"}}],
           "children": [{"name": "Pivot"}]},
          {"name": "Sens", "components": [{"type": "Slider",
             "fields": {"minValue": 0, "maxValue": 100, "value": 70}}]}
        ]})");
        // Build returns an empty list when the scene text fails to load, so this must stop SetUp
        // before the indexing below.
        ASSERT_EQ(roots.size(), 3u);
        rig = roots[1]->GetComponent<ForCamRotate>();
        pivot = &roots[1]->GetTransform().GetChild(0)->GetTransform();
        slider = roots[2]->GetComponent<Slider>();
    }
    /// Presses on the panel, then drags by `delta` in one frame.
    void Drag(Vec2 delta) {
        // The press gets a frame of its own, so the move that follows is measured from the old
        // position.
        Script().PointerDown(0, at);
        Frames(1);
        at += delta;
        Script().PointerMove(0, at);
        Frames(1);
    }
    // The pointer's running position in absolute screen units; tests add to it and send the sum,
    // since a move takes a position and not an offset.
    Vec2 at{900, 360};
    ForCamRotate* rig = nullptr;
    Transform* pivot = nullptr;
    Slider* slider = nullptr;
};

TEST_F(CameraRigTest, StartFindsThePanelAndPlayerAndKeepsATunedPivot) {
    Frames(1);
    EXPECT_TRUE(rig->rotatingPanel);
    ASSERT_TRUE(rig->Player);
    EXPECT_EQ(rig->Player->Name(), "Archer");
    ASSERT_TRUE(rig->Pivot);
    EXPECT_EQ(&rig->Pivot->GetTransform(), pivot);
}

TEST_F(CameraRigTest, FirstFrameReplacesTheSceneRotationWithPureYaw) {
    // The scene gives the rig rotation (10, 35, 5). A stored -15 must come out as yaw 15 with no
    // pitch or roll left over.
    rig->_RotatingY = -15;
    Frames(1);
    Vec3 e = rig->GetTransform().EulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
    EXPECT_NEAR(Yaw(rig->GetTransform()), 15, 1e-3);
}

TEST_F(CameraRigTest, DraggingRightTurnsRightOneFrameAfterThePivot) {
    Drag({50, 0});
    // 50 units at sensitivity 40: 20 degrees.
    EXPECT_FLOAT_EQ(rig->_RotatingY, -20);
    EXPECT_NEAR(Yaw(rig->GetTransform()), 0, 1e-3) << "the rig still has last frame's yaw";
    Frames(1);
    EXPECT_NEAR(Yaw(rig->GetTransform()), 20, 1e-3);
}

TEST_F(CameraRigTest, DraggingUpLooksUpWithinTheTiltLimits) {
    Drag({0, 25});  // 10 degrees up
    EXPECT_FLOAT_EQ(rig->_RotatingX, -10);
    EXPECT_NEAR(LocalPitch(*pivot), -10, 1e-3);
    at += Vec2(0, 100);  // 40 more: stops at TiltMin
    Script().PointerMove(0, at);
    Frames(1);
    EXPECT_FLOAT_EQ(rig->_RotatingX, -20);
    at += Vec2(0, -500);  // far down: stops at TiltMax
    Script().PointerMove(0, at);
    Frames(1);
    EXPECT_FLOAT_EQ(rig->_RotatingX, 30);
    EXPECT_NEAR(LocalPitch(*pivot), 30, 1e-3);
}

TEST_F(CameraRigTest, HorizontalLimitsApplyOnlyWithTheClamp) {
    Drag({-500, 0});
    EXPECT_FLOAT_EQ(rig->_RotatingY, 45);
    rig->HorizontalClamp = false;
    // The clamped 45 is the new starting point: another 500 units at 0.4 degrees each add 200,
    // giving 245. The overshoot of the first drag is not remembered.
    at += Vec2(-500, 0);
    Script().PointerMove(0, at);
    Frames(1);
    EXPECT_FLOAT_EQ(rig->_RotatingY, 245);
}

TEST_F(CameraRigTest, ReleaseKeepsTheAngles) {
    Drag({50, 25});
    Script().PointerUp(0);
    // The second frame gives the rig's yaw, which trails the stored angle by a frame, time to
    // catch up.
    Frames(2);
    EXPECT_FLOAT_EQ(rig->_RotatingY, -20);
    EXPECT_FLOAT_EQ(rig->_RotatingX, -10);
    EXPECT_NEAR(Yaw(rig->GetTransform()), 20, 1e-3);
}

TEST_F(CameraRigTest, TheSliderOverridesAWrittenSensitivityFromTheNextFrame) {
    rig->SliderSens = &slider->GetGameObject();
    Frames(1);
    EXPECT_FLOAT_EQ(rig->_mouseSensivity, 70);
    rig->_mouseSensivity = 55;  // as the aim button does
    Frames(1);
    EXPECT_FLOAT_EQ(rig->_mouseSensivity, 70);
}

TEST_F(CameraRigTest, ZeroSensitivityFreezesTheRigAndTheSliderCopy) {
    rig->SliderSens = &slider->GetGameObject();
    rig->_mouseSensivity = 0;
    Drag({50, 25});
    EXPECT_FLOAT_EQ(rig->_mouseSensivity, 0);
    EXPECT_FLOAT_EQ(rig->_RotatingY, 0);
    EXPECT_NEAR(rig->GetTransform().EulerAngles().y, 35, 1e-3) << "not even the yaw reset";
    rig->_mouseSensivity = 40;  // another control wakes it
    at += Vec2(50, 0);
    Script().PointerMove(0, at);
    Frames(1);
    // Movement made while frozen is not lost: 50 + 50 units at 40 give 40 degrees. A slider copy
    // made before the drag was read would have given 70.
    EXPECT_FLOAT_EQ(rig->_RotatingY, -40) << "the drag since the press, 100 units";
    EXPECT_FLOAT_EQ(rig->_mouseSensivity, 70);
}

TEST_F(CameraRigTest, StepsAsideUnderDesktopControlsOfAWalkerOnItsObject) {
    auto* walker = rig->GetGameObject().AddComponent<FirstPersonController>();
    walker->PcControls = true;
    rig->SliderSens = &slider->GetGameObject();
    Drag({50, 25});
    EXPECT_FLOAT_EQ(rig->_RotatingY, 0);
    EXPECT_FLOAT_EQ(rig->_mouseSensivity, 40) << "no slider copy either";
    EXPECT_NEAR(Yaw(rig->GetTransform()), 35, 1e-3);

    walker->PcControls = false;  // touch controls: the rig works again
    at += Vec2(50, 0);
    Script().PointerMove(0, at);
    Frames(1);
    // The whole drag since the press (100 units) at the old sensitivity, then the slider copy.
    EXPECT_FLOAT_EQ(rig->_RotatingY, -40);
    EXPECT_FLOAT_EQ(rig->_mouseSensivity, 70);
}

TEST_F(CameraRigTest, FollowTargetEasesTowardTheTargetAndStopsAtIt) {
    auto roots = Build(R"({"objects": [{"name": "Spot", "position": [10, 0, 0]}]})");
    rig->Target = roots[0];
    rig->MoveSpeed = 5;
    rig->GetTransform().SetPosition(Vec3(0));
    rig->FollowTarget(0.1f);
    // The step is MoveSpeed times the time, 5 * 0.1 = 0.5, so the rig covers half of the 10 units.
    // The next call would give 5 and is held at 1, landing on the target without passing it.
    EXPECT_NEAR(rig->GetTransform().Position().x, 5, 1e-4);
    rig->FollowTarget(1.0f);  // t clamps to 1
    EXPECT_NEAR(rig->GetTransform().Position().x, 10, 1e-4);
    rig->Target = nullptr;
    rig->FollowTarget(1.0f);
    EXPECT_NEAR(rig->GetTransform().Position().x, 10, 1e-4);
}

}  // namespace
}  // namespace bb::test
