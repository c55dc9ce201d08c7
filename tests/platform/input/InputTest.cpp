// The input registry: key edges over frames from either source, axes, virtual controls, cursor.
#include <functional>

#include "platform/core/Log.h"
#include "platform/input/InputEvents.h"
#include "platform/input/InputTestSupport.h"

namespace bb::test {
namespace {

/// Writes what Update sees of one key each frame: D(own) H(eld) U(p), or "-".
class KeyWatch : public Behaviour {
    BB_COMPONENT(KeyWatch, Behaviour)
  public:
    // One entry per Update, so the index tells the frame. Frames without any state add "-" to keep
    // that true.
    std::vector<std::string> seen;
    void Update() override {
        std::string s;
        if (Input::GetKeyDown(KeyCode::Escape))
            s += "D";
        if (Input::GetKey(KeyCode::Escape))
            s += "H";
        if (Input::GetKeyUp(KeyCode::Escape))
            s += "U";
        seen.push_back(s.empty() ? "-" : s);
    }
};
BB_REFLECT(KeyWatch) {}

// One way of feeding a key into the registry. Both functions are given the scripted input; the
// device pair ignores it and goes through InputEvents instead.
struct KeySource {
    const char* name;
    std::function<void(ScriptedInput&, KeyCode)> press, release;
    // googletest finds this when it prints the parameter, and so shows the name instead of raw
    // bytes.
    friend void PrintTo(const KeySource& c, std::ostream* os) { *os << c.name; }
};

class KeyEdges : public InputTest, public ::testing::WithParamInterface<KeySource> {};

// The expected list reads two frames at a time. The press gives "DH" then "H", the release "U"
// then "-". The press and release between two frames give "DU" in a single frame: both edges are
// reported though the key is never seen held, so a quick tap is not lost.
TEST_P(KeyEdges, DownHeldUpLastOneFrameEachInsideTheFrameLoop) {
    auto* watch = engine.CreateObject("Watch")->AddComponent<KeyWatch>();
    const KeySource& src = GetParam();
    src.press(input, KeyCode::Escape);
    Frames(2);
    src.release(input, KeyCode::Escape);
    Frames(2);
    src.press(input, KeyCode::Escape);  // pressed and released between two frames
    src.release(input, KeyCode::Escape);
    Frames(2);
    EXPECT_EQ(watch->seen, (std::vector<std::string>{"DH", "H", "U", "-", "DU", "-"}));
    // A key nobody pressed stays up, so events reach only the key they name.
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

// The last lambda names each run after its source, so a failure shows whether the scripted or the
// device path broke.
INSTANTIATE_TEST_SUITE_P(
    BothSources, KeyEdges,
    ::testing::Values(KeySource{"Scripted", [](ScriptedInput& s, KeyCode k) { s.PressKey(k); },
                                [](ScriptedInput& s, KeyCode k) { s.ReleaseKey(k); }},
                      KeySource{"Device",
                                [](ScriptedInput&, KeyCode k) { InputEvents::KeyDown(k); },
                                [](ScriptedInput&, KeyCode k) { InputEvents::KeyUp(k); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, KeyAxesSmoothTowardTheHeldDirectionAndSnapOnReversal) {
    struct Step {
        std::vector<KeyCode> press, release;
        float raw, smooth, vertical;
    };
    // dt 0.1 s: sensitivity and gravity of 3 per second move the axis 0.3 a frame.
    const Step steps[] = {
        {{KeyCode::D}, {}, 1, 0.3f, 0},
        {{}, {}, 1, 0.6f, 0},
        {{}, {}, 1, 0.9f, 0},
        {{}, {}, 1, 1.0f, 0},
        {{KeyCode::LeftArrow}, {KeyCode::D}, -1, -0.3f, 0},       // reversal restarts from 0
        {{KeyCode::RightArrow, KeyCode::W}, {}, 0, -0.0f, 0.3f},  // both held cancel
        {{}, {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::W}, 0, 0, 0},
    };
    int frame = 0;
    for (const Step& s : steps) {
        // Presses and releases both land before the frame runs, so a row that swaps keys is seen
        // as one change.
        for (KeyCode k : s.press)
            input.PressKey(k);
        for (KeyCode k : s.release)
            input.ReleaseKey(k);
        Frames(1, 0.1);
        ++frame;
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), s.raw) << "frame " << frame;
        // A tolerance is used because the smoothed value is a sum of float steps.
        EXPECT_NEAR(Input::GetAxis("Horizontal"), s.smooth, 1e-5) << "frame " << frame;
        EXPECT_NEAR(Input::GetAxis("Vertical"), s.vertical, 1e-5) << "frame " << frame;
    }
}

TEST_F(InputTest, MouseAxesVirtualAxesAndUnknownNames) {
    // Moves within one frame add up: 5 + 5 = 10 across and -2 in y.
    input.MouseMoveBy({5, -2});
    input.MouseMoveBy({5, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);  // 10 pixels × 0.1
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -0.2f);
    EXPECT_EQ(Input::MousePosition(), Vec2(650, 358));  // from the screen centre
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // movement counts for its own frame

    VirtualInput::SetAxis("Horizontal", 0.5f);
    // Read without a frame in between: a virtual axis takes effect as soon as it is set.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    input.PressKey(KeyCode::D);
    Frames(1, 0.5);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);  // keys and stick add, clamped
    // The clamp applies to the combined reading (1 + 0.5 becomes 1); the virtual stick's own value
    // stays at 0.5.
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0.5f);

    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Fire"));
    // Asked for twice but logged once, so a lookup repeated each frame does not flood the log.
    EXPECT_EQ(log.Count("input axis 'Throttle' is not defined"), 1);
    EXPECT_TRUE(log.Contains("input button 'Fire' is not defined"));
    // Setting an unknown name defines the axis, so the same lookup now returns a value.
    VirtualInput::SetAxis("Throttle", 2);
    EXPECT_EQ(Input::GetAxis("Throttle"), 2.0f);  // only the key axes clamp
}

TEST_F(InputTest, VirtualButtonPressedDuringInputReadsDownThatFrameOtherwiseTheNext) {
    bool pressFromHook = false;
    // The hook runs inside the frame's input step. The flag limits the press to the first frame,
    // as the hook itself stays registered for the rest of the test.
    registry.AddFrameHook([&] {
        if (pressFromHook)
            VirtualInput::SetButtonDown("Jump");
    });
    pressFromHook = true;
    Frames(1);
    pressFromHook = false;
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    Frames(1);
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));

    VirtualInput::SetButtonUp("Jump");  // between frames, as from Update
    // A release between frames waits for the next frame, so the button still reads as held here.
    EXPECT_TRUE(Input::GetButton("Jump"));
    Frames(1);
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(Input::GetButton("Jump"));

    // The virtual button is up by now, so a new down edge must come from the key bound to the same
    // name.
    input.PressKey(KeyCode::Space);  // the keyboard's Jump
    Frames(1);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
}

TEST_F(InputTest, TouchesAndTheMouseAreSeparatePointers) {
    input.PointerDown(0, {100, 100});
    input.PointerDown(1, {300, 300});
    input.MouseMoveTo({50, 60});
    input.MouseButtonDown(0);
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 2);
    // Two touches and the mouse; TouchCount leaves the mouse out.
    EXPECT_EQ(Input::Pointers().size(), 3u);
    EXPECT_TRUE(Input::IsPointerDown(MousePointerId));
    EXPECT_EQ(Input::Pointers()[1].phase, PointerPhase::Began);

    input.PointerMove(0, {110, 90});
    input.PointerUp(1);
    Frames(1);
    EXPECT_EQ(Input::PointerPosition(0), Vec2(110, 90));
    // The change since the last frame: 110 - 100 and 90 - 100.
    EXPECT_EQ(registry.Pointer(0)->delta, Vec2(10, -10));
    EXPECT_EQ(registry.Pointer(0)->phase, PointerPhase::Moved);
    EXPECT_EQ(registry.Pointer(1)->phase, PointerPhase::Ended);  // readable in its last frame
    EXPECT_EQ(Input::PointerPosition(1), Vec2(300, 300));
    Frames(1);
    // An ended touch lasts for exactly one frame and is then removed, so a pointer looked up by id
    // can be null.
    EXPECT_EQ(registry.Pointer(1), nullptr);
    EXPECT_EQ(registry.Pointer(0)->phase, PointerPhase::Stationary);

    InputEvents::FocusLost();
    Frames(1);
    // Touch 0 is still counted in the frame it ends, though it no longer reads as down.
    EXPECT_EQ(Input::TouchCount(), 1);  // released this frame
    EXPECT_FALSE(Input::IsPointerDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST(Cursor, StateIsKeptPerEngineAndReadBack) {
    {
        Engine engine;
        EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
        EXPECT_TRUE(Cursor::Visible());
        Cursor::SetLockState(CursorLockMode::Locked);
        Cursor::SetVisible(false);
        // Running a frame must leave the chosen cursor state as it was.
        Input::RunFrame(engine, 1.0 / 60);
        EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
        EXPECT_FALSE(Cursor::Visible());
    }
    // Created after the first engine is destroyed at the end of the inner block, so its defaults
    // show that no cursor state outlives an engine.
    Engine fresh;
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::Visible());
}

}  // namespace
}  // namespace bb::test
