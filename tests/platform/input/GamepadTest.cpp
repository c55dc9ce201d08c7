// The gamepad path from SDL's virtual controller through the mapping to what game code reads.
#include "platform/input/Gamepad.h"

#include <functional>

#include "platform/app/LiveSettings.h"
#include "platform/app/Settings.h"
#include "platform/input/InputTestSupport.h"
#include "platform/input/SdlGamepad.h"
#include "platform/input/VirtualGamepad.h"

namespace bb::test {
namespace {

// Sets a virtual SDL pad's controls and checks what the static Gamepad and Input readers return
// after a frame. The fixture adds an SdlGamepad source to the registry; its tests then plug in a
// VirtualGamepad, directly or through script lines, change it and call Frames, which is when the
// source is read and down and up edges move on. So the order is change, run a frame, read. The
// readers share the registry and the current Settings, which TearDown puts back to defaults
// because one test replaces them.
class GamepadPath : public InputTest {
  protected:
    void SetUp() override {
        source =
            static_cast<SdlGamepad*>(registry.AddSource(std::make_unique<SdlGamepad>(registry)));
        // A fatal failure here makes googletest skip the test body, so no test goes on with a
        // source that cannot open pads.
        ASSERT_TRUE(source->Available());
    }
    void TearDown() override { Settings::SetCurrent(Settings()); }
    SdlGamepad* source = nullptr;
};

TEST_F(GamepadPath, ButtonsSticksAndTriggersReachTheGameThroughTheMapping) {
    VirtualGamepad pad;
    ASSERT_TRUE(pad.Attached());
    // One frame with the pad at rest lets the axes be read at their resting values before the
    // trigger and sticks move.
    Frames(1);
    ASSERT_TRUE(Gamepad::Connected());
    EXPECT_FALSE(Gamepad::GetRightTrigger()) << "a fresh pad's triggers rest released";

    pad.SetButton(GamepadButton::A, true);
    // The flag picks the side: false is the left stick, true the right stick or right trigger.
    pad.SetStick(false, Vec2(0.5f, 1));
    pad.SetStick(true, Vec2(-1, 0));
    pad.SetTrigger(true, 0.8f);
    Frames(1);
    EXPECT_TRUE(Gamepad::GetButtonDown(GamepadButton::A));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_FALSE(Gamepad::GetButton(GamepadButton::B));
    EXPECT_TRUE(Gamepad::GetRightTriggerDown());
    // The stick's length is about 1.118, so y comes out as 1 / 1.118 = 0.894, just above this
    // bound.
    EXPECT_GT(Gamepad::LeftStick().y, 0.85f) << "up is up";
    // (0.5, 1) is past full travel: its direction at length 1.
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 0.447f, 0.01f);
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 0.894f, 0.01f);
    // Full tilt looks as a mouse moving at the pointer speed: 900 px/s over 1/60 s, × 0.1.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), -1.5f, 0.01f);
    // Kept for comparison after the next frame. Neither stick is moved in between, so the right
    // one still points left.
    const Vec2 pointer = Input::PointerPosition(GamepadPointerId);

    pad.SetButton(GamepadButton::A, false);
    // 0.3 rather than 0: the trigger is still partly pulled and must count as released all the
    // same.
    pad.SetTrigger(true, 0.3f);
    Frames(1);
    EXPECT_TRUE(Gamepad::GetButtonUp(GamepadButton::A));
    EXPECT_TRUE(Gamepad::GetRightTriggerUp()) << "below half a pull the trigger lets go";
    EXPECT_LT(Input::PointerPosition(GamepadPointerId).x, pointer.x)
        << "the sticks move the gamepad pointer";
}

// Hints name what the player holds: pad buttons from the first press on the pad until a key,
// a click or the mouse moves; a pad button rebound in the settings drives its action alone.
TEST_F(GamepadPath, HintsFollowTheLastDeviceAndAReboundPadButtonDrivesItsAction) {
    VirtualGamepad pad;
    Frames(1);
    EXPECT_FALSE(Input::PadInUse()) << "a pad plugged in but not touched";
    EXPECT_EQ(Input::ActionLabel(Action::Interact), "E");

    struct Step {
        const char* what;
        std::function<void()> act;
        bool pad;
    };
    // The expected device flips at each step, so a step that had no effect would fail. Earlier
    // inputs stay held: Y is still down when the key takes over, and the stick is still tilted
    // when the mouse does, so holding a pad control must not claim the hints back.
    const Step steps[] = {
        {"a pad button", [&] { pad.SetButton(GamepadButton::Y, true); }, true},
        {"a key", [&] { input.PressKey(KeyCode::W); }, false},
        {"a stick", [&] { pad.SetStick(true, Vec2(0, 1)); }, true},
        {"the mouse", [&] { input.MouseMoveBy(Vec2(3, 0)); }, false},
        {"a trigger", [&] { pad.SetTrigger(false, 1); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        Frames(1);
        EXPECT_EQ(Input::PadInUse(), step.pad);
        EXPECT_EQ(Input::ActionLabel(Action::Interact), step.pad ? "X" : "E");
        EXPECT_EQ(Input::ActionLabel(Action::MoveForward), step.pad ? "Left stick" : "W");
        EXPECT_EQ(Input::ActionLabel(Action::Screenshot), "U") << "no pad button: the key";
    }

    Settings settings;
    ASSERT_TRUE(settings.Set("pad.jump", std::string("righttrigger")));
    // The bindings are put straight into the registry, so the current Settings are left alone and
    // the rebind counts from the next frame.
    registry.bindings = BindingsFrom(settings);
    // The last step in the table left this trigger pulled.
    pad.SetTrigger(false, 0);
    pad.SetButton(GamepadButton::A, true);
    Frames(1);
    EXPECT_FALSE(Input::GetButtonDown("Jump")) << "A jumps no more";
    pad.SetTrigger(true, 0.9f);
    Frames(1);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetPadActionDown(Action::Aim)) << "both answer the trigger";
    EXPECT_EQ(Input::ActionLabel(Action::Jump), "RT");
    EXPECT_EQ(registry.PadDownThisFrame(), PadBinding::RightTrigger);
}

TEST_F(GamepadPath, TheDeadzoneSettingAppliesAtOnce) {
    VirtualGamepad pad;
    pad.SetStick(false, Vec2(0.15f, 0));
    Frames(1);
    EXPECT_EQ(Gamepad::LeftStick(), Vec2(0)) << "inside the default 0.2";
    Settings s;
    s.Set("input.gamepad_deadzone", 0.1);
    // The stick is not touched again, so the changed reading can come only from the new setting.
    Settings::SetCurrent(s);
    Frames(1);
    // (0.15 - 0.1) / 0.9 is about 0.056, well clear of the 0 read before even with the tolerance.
    EXPECT_NEAR(Gamepad::LeftStick().x, (0.15f - 0.1f) / 0.9f, 0.01f);
}

// Past the deadzone, the length is rescaled to (length - deadzone) / (1 - deadzone) and the
// direction is kept: 0.6 with a deadzone of 0.2 gives 0.4 / 0.8 = 0.5. With a deadzone of 0 the
// stick is returned unchanged.
TEST(GamepadDeadzone, StretchesTheTravelOutsideIt) {
    struct Case {
        Vec2 stick;
        float deadzone;
        Vec2 expected;
    } cases[] = {
        {{0.19f, 0}, 0.2f, {0, 0}},
        {{0.6f, 0}, 0.2f, {0.5f, 0}},
        {{0, -1}, 0.2f, {0, -1}},
        {{0.1f, 0.1f}, 0.2f, {0, 0}},              // radial: 0.14 from the centre
        {{0.8f, 0.8f}, 0.2f, {0.7071f, 0.7071f}},  // a corner past full travel reads 1
        {{0.3f, 0}, 0, {0.3f, 0}},
    };
    for (const Case& c : cases) {
        Vec2 got = ApplyDeadzone(c.stick, c.deadzone);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f) << c.stick.x << "," << c.stick.y;
    }
}

TEST_F(GamepadPath, APadPluggedInLaterIsOpenedAndAnUnpluggedOneLetsEverythingGo) {
    Frames(1);
    EXPECT_FALSE(Gamepad::Connected());
    // Held by pointer so that it can be unplugged halfway through the test by destroying it.
    auto pad = std::make_unique<VirtualGamepad>();
    // Pressed before the source has seen the pad: a button already held when the pad is opened
    // must still read as held.
    pad->SetButton(GamepadButton::X, true);
    Frames(1);
    ASSERT_TRUE(Gamepad::Connected());
    EXPECT_FALSE(Gamepad::Name().empty());
    EXPECT_TRUE(Gamepad::GetButton(GamepadButton::X));
    // SDL takes an axis's first reading as its rest: the trigger and stick move after the plug.
    pad->SetTrigger(true, 1);
    pad->SetStick(false, Vec2(1, 0));
    Frames(1);
    EXPECT_TRUE(Gamepad::GetRightTrigger());

    pad.reset();
    Frames(1);
    EXPECT_FALSE(Gamepad::Connected());
    EXPECT_TRUE(Gamepad::GetButtonUp(GamepadButton::X));
    EXPECT_TRUE(Gamepad::GetRightTriggerUp());
    // The stick was at full right when the pad went away, so a value left over would show here as
    // 1.
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);

    // A second pad must be picked up after the first is gone, so losing one must not stop the
    // source looking for others.
    VirtualGamepad again;
    again.SetButton(GamepadButton::Y, true);
    Frames(1);
    EXPECT_TRUE(Gamepad::Connected());
    EXPECT_TRUE(Gamepad::GetButtonDown(GamepadButton::Y));
}

TEST_F(GamepadPath, ScriptPadLinesDriveAVirtualPad) {
    std::string error;
    // A line without "at" takes the frame reached so far: the connect runs in frame 1 and the
    // trigger line in frame 3, with the tap. The tap releases its button one frame later, in frame
    // 4.
    auto script = InputScript::Parse(
        "pad connect\nat 3 pad tap start\npad trigger right 1\nat 5 pad stick left 0 -1\n"
        "at 6 pad disconnect\n",
        "pad.input", error);
    ASSERT_TRUE(script) << error;
    input.SetScript(std::move(*script));
    Frames(2);
    EXPECT_TRUE(Gamepad::Connected());
    Frames(1);  // frame 3
    EXPECT_TRUE(Gamepad::GetButtonDown(GamepadButton::Start));
    EXPECT_TRUE(Gamepad::GetRightTrigger());
    Frames(1);
    EXPECT_TRUE(Gamepad::GetButtonUp(GamepadButton::Start));
    Frames(1);  // frame 5
    EXPECT_LT(Gamepad::LeftStick().y, -0.99f);
    Frames(1);
    EXPECT_FALSE(Gamepad::Connected());

    // In order: an unknown button, a side that is neither left nor right, a stick and a trigger
    // value out of range, and an unknown pad command.
    for (const char* bad : {"pad tap z", "pad stick up 0 0", "pad stick left 2 0",
                            "pad trigger right -1", "pad wiggle"}) {
        EXPECT_FALSE(InputScript::Parse(bad, "bad.input", error)) << bad;
        EXPECT_NE(error.find("bad.input:1: "), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace bb::test
