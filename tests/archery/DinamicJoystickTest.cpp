// The floating stick: placement, deflection figures, knob travel, axis modes and release.
#include "archery/DinamicJoystick.h"
#include "archery/FpsTestSupport.h"

namespace bb::test {
namespace {

// Drives the floating stick with one scripted finger and checks its reading and knob against the
// base's width. Press puts the finger down and MoveTo drags it, and both run a frame so the stick
// has taken the input before a check. Offsets are mostly given as fractions of the width in screen
// pixels: full deflection lies at a twentieth of it, while the knob travels up to a quarter.
class JoystickTest : public FpsTest {
  protected:
    void SetUp() override {
        FpsTest::SetUp();
        GameObject* area = BuildOnCanvas("Joystick");
        ASSERT_NE(area, nullptr);
        stick = area->GetComponent<DinamicJoystick>();
        ASSERT_NE(stick, nullptr);
        Frames(1);
    }
    /// The base's width in screen pixels.
    float Width() const { return stick->Background->ScreenRect().width; }
    void Press(Vec2 at) {
        Script().PointerDown(0, at);
        Frames(1);
    }
    void MoveTo(Vec2 at) {
        Script().PointerMove(0, at);
        Frames(1);
    }
    DinamicJoystick* stick = nullptr;
    const Vec2 touch{300, 200};
};

TEST_F(JoystickTest, IdleUntilTouchedThenCentredOnTheFingerReadingZero) {
    EXPECT_FLOAT_EQ(stick->HandleLimit, 0.5f);
    EXPECT_FALSE(stick->Background->GetGameObject().ActiveSelf());
    Press(touch);
    EXPECT_TRUE(stick->Background->GetGameObject().ActiveSelf());
    EXPECT_EQ(stick->JoyPosition, touch);
    EXPECT_EQ(stick->Background->ScreenRect().Center(), touch);
    EXPECT_EQ(stick->input, Vec2(0)) << "a fresh touch reads zero";
    EXPECT_EQ(stick->Handle->AnchoredPosition(), Vec2(0));
}

TEST_F(JoystickTest, DeflectionIsProportionalUpToATwentiethOfTheBaseWidth) {
    Press(touch);
    const float w = Width();
    struct Case {
        Vec2 offset;  // in base widths
        Vec2 reading;
    };
    // Within the range the reading is offset over width / 20: 1/40 gives 0.5 and 1/80 gives 0.25.
    // Beyond it the vector is cut to length 1, so (-0.3, 0.3) keeps its direction and reads 0.707
    // in size on both axes.
    const Case cases[] = {
        {{1 / 40.0f, 0}, {0.5f, 0}},                   // halfway to full deflection
        {{0, -1 / 80.0f}, {0, -0.25f}},                // down a quarter
        {{1 / 20.0f, 0}, {1, 0}},                      // exactly at the edge
        {{0.3f, 0}, {1, 0}},                           // far beyond: still 1
        {{-0.3f, 0.3f}, {-0.70710678f, 0.70710678f}},  // beyond on a diagonal: unit length
    };
    for (const auto& c : cases) {
        MoveTo(touch + c.offset * w);
        EXPECT_NEAR(stick->Horizontal(), c.reading.x, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(stick->Vertical(), c.reading.y, 1e-4f) << c.offset.x << "," << c.offset.y;
    }
}

TEST_F(JoystickTest, TheKnobStopsAtAQuarterOfTheBaseWidth) {
    Press(touch);
    MoveTo(touch + Vec2(Width() / 40, 0));
    // Half deflection puts the knob at half its travel: 0.5 times a quarter is an eighth of the
    // width.
    EXPECT_NEAR(stick->Handle->AnchoredPosition().x, Width() / 8, 1e-3f);
    MoveTo(touch + Vec2(500, 0));
    EXPECT_NEAR(stick->Handle->AnchoredPosition().x, Width() / 4, 1e-3f);
    EXPECT_NEAR(stick->Handle->ScreenRect().Center().x, touch.x + Width() / 4, 1e-2f);
}

TEST_F(JoystickTest, FiguresHoldOnAScaledCanvas) {
    Screen::SetSize(2560, 1440);  // canvas units are now two pixels
    Press(touch);
    const float w = Width();
    // Size is in canvas units and the width in pixels, so the scale of two shows here.
    ASSERT_NEAR(w, 2 * stick->Background->Size().x, 1e-3f);
    MoveTo(touch + Vec2(w / 40, 0));
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    MoveTo(touch + Vec2(w, 0));
    EXPECT_NEAR(stick->Handle->ScreenRect().Center().x, touch.x + w / 4, 1e-2f);
}

TEST_F(JoystickTest, ASingleAxisModeZeroesTheOtherAxis) {
    // Each axis is a width / 80, a quarter of full deflection; the length is about 0.35, so no
    // clamping blurs the figures.
    const Vec2 diagonal = Vec2(1, 1) * (Width() / 80);  // inside the proportional range
    stick->JoystickDirection = JoyStickDirection::Horizontal;
    Press(touch);
    MoveTo(touch + diagonal);
    EXPECT_NEAR(stick->Horizontal(), 0.25f, 1e-4f);
    EXPECT_EQ(stick->Vertical(), 0);
    EXPECT_EQ(stick->Handle->AnchoredPosition().y, 0);
    // The finger is lifted and a frame run so the second mode starts from a new touch.
    Script().PointerUp(0);
    Frames(1);

    stick->JoystickDirection = JoyStickDirection::Vertical;
    Press(touch);
    MoveTo(touch + diagonal);
    EXPECT_EQ(stick->Horizontal(), 0);
    EXPECT_NEAR(stick->Vertical(), 0.25f, 1e-4f);
}

TEST_F(JoystickTest, ReleaseHidesTheBaseAndZeroesTheReading) {
    Press(touch);
    // The stick is well off zero before release, so the zeros below come from letting go.
    MoveTo(touch + Vec2(100, 40));
    Script().PointerUp(0);
    Frames(1);
    EXPECT_FALSE(stick->Background->GetGameObject().ActiveSelf());
    EXPECT_EQ(stick->input, Vec2(0));
    EXPECT_EQ(stick->Handle->AnchoredPosition(), Vec2(0));

    Press(touch + Vec2(100, 100));  // a new touch elsewhere starts from there
    EXPECT_EQ(stick->JoyPosition, touch + Vec2(100, 100));
    EXPECT_EQ(stick->input, Vec2(0));
}

TEST_F(JoystickTest, TouchesOutsideTheAreaDoNotWakeIt) {
    Press({1000, 200});  // right half of the screen
    EXPECT_FALSE(stick->Background->GetGameObject().ActiveSelf());
    // JoyPosition still holds its start value, so the touch was not taken as a centre.
    EXPECT_EQ(stick->JoyPosition, Vec2(0));
}

}  // namespace
}  // namespace bb::test
