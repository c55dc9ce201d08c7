// The drag panel: per-reading finger movement, release, and the aim button's direct writes.
#include "archery/FpsTestSupport.h"
#include "archery/Rotation_Panel.h"
#include "platform/app/Settings.h"
#include "platform/input/Input.h"

namespace bb::test {
namespace {

class DragPanelTest : public FpsTest {
  protected:
    void SetUp() override {
        FpsTest::SetUp();
        GameObject* go = BuildOnCanvas("DragPanel");
        ASSERT_NE(go, nullptr);
        panel = go->GetComponent<Rotation_Panel>();
        ASSERT_NE(panel, nullptr);
    }
    Rotation_Panel* panel = nullptr;
};

TEST_F(DragPanelTest, EachReadingGivesTheMovementSinceTheLastOne) {
    Script().PointerDown(0, {900, 300});
    Frames(1);
    EXPECT_TRUE(panel->isDragging);
    EXPECT_EQ(panel->_pointer, 0);
    EXPECT_EQ(panel->MY_GetAngle(), Vec3(0));

    Script().PointerMove(0, {950, 320});
    Frames(1);
    EXPECT_EQ(panel->MY_GetAngle(), Vec3(50, 20, 0));
    EXPECT_EQ(panel->_rotateAngle, Vec3(50, 20, 0));
    EXPECT_EQ(panel->MY_GetAngle(), Vec3(0)) << "a reading consumes the movement";

    Script().PointerMove(0, {930, 330});
    Script().PointerMove(0, {940, 310});
    Frames(1);
    EXPECT_EQ(panel->MY_GetAngle(), Vec3(-10, -10, 0)) << "only where the finger ended counts";
}

// The mouse aims and looks through the panel: invert Y turns its drags the other way, while a
// finger's drag keeps following the finger.
TEST_F(DragPanelTest, InvertYTurnsTheMouseDragUpsideDownButNotTheFinger) {
    Settings inverted;
    inverted.Set("input.invert_y", true);
    Settings::SetCurrent(inverted);
    panel->_pointer = MousePointerId;
    panel->_lastPos = Input::PointerPosition(MousePointerId);
    Script().MouseMoveBy({30, 20});
    Frames(1);
    EXPECT_EQ(panel->MY_GetAngle(), Vec3(30, -20, 0));
    Script().PointerDown(0, {900, 300});
    Frames(1);
    Script().PointerMove(0, {930, 320});
    Frames(1);
    EXPECT_EQ(panel->MY_GetAngle(), Vec3(30, 20, 0));
    Settings::SetCurrent(Settings());
}

TEST_F(DragPanelTest, ReleaseStopsTheDragAndZeroesTheLastDelta) {
    Script().PointerDown(0, {900, 300});
    Frames(1);
    Script().PointerMove(0, {910, 300});
    Frames(1);
    panel->MY_GetAngle();
    Script().PointerUp(0);
    Frames(1);
    EXPECT_FALSE(panel->isDragging);
    EXPECT_EQ(panel->_rotateAngle, Vec3(0));
}

TEST_F(DragPanelTest, PressesOutsideThePanelAreNotItsOwn) {
    Script().PointerDown(0, {200, 300});  // left half: not the panel
    Frames(1);
    EXPECT_FALSE(panel->isDragging);
}

TEST_F(DragPanelTest, AFingerHandedOverByAnotherControlDragsThePanel) {
    // The aim button sits elsewhere; it hands its finger to the panel by writing the fields.
    Script().PointerDown(3, {200, 200});
    Frames(1);
    panel->isDragging = true;
    panel->_pointer = 3;
    panel->_lastPos = Input::PointerPosition(3);
    Script().PointerMove(3, {230, 190});
    Frames(1);
    EXPECT_EQ(panel->MY_GetAngle(), Vec3(30, -10, 0));
}

}  // namespace
}  // namespace bb::test
