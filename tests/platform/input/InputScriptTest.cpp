// Input scripts: what each kind of line becomes, the errors for bad lines, and a replayed click.
#include <fstream>

#include "platform/input/InputTestSupport.h"
#include "platform/ui/UiProbes.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

// Checks input scripts in two stages: how text parses into steps or error messages, and how the
// steps then act on a running engine. For the first, parsed steps are turned back into short text,
// so a whole script can be compared with one expected string. For the second, a parsed script is
// handed to the fixture's scripted input, and Frames plays it against a small menu whose button
// counts its clicks. Parsing must come first and succeed, since the script is read through the
// returned result. Bad syntax is reported by the parser, a missing click target only when its
// frame runs.
std::string Describe(const ScriptStep& s) {
    std::string out = std::to_string(s.frame) + " ";
    // Clicks and quits are told apart by the step's own kind, before its event is looked at.
    if (s.kind == ScriptStep::Kind::Click)
        return out + "click " + s.target;
    if (s.kind == ScriptStep::Kind::Quit)
        return out + "quit";
    const InputEvent& e = s.event;
    // Coordinates are cut to whole numbers, so 700.5 shows as 700 and these strings cannot reveal
    // a lost fraction.
    auto xy = [](Vec2 v) { return std::to_string(int(v.x)) + "," + std::to_string(int(v.y)); };
    switch (e.kind) {
        case InputEventKind::KeyDown:
            return out + "key down " + KeyCodeName(e.key);
        case InputEventKind::KeyUp:
            return out + "key up " + KeyCodeName(e.key);
        case InputEventKind::MouseMoveBy:
            return out + "mouse by " + xy(e.delta);
        case InputEventKind::MouseMoveTo:
            return out + "mouse to " + xy(e.position);
        case InputEventKind::MouseLook:
            return out + "mouse look " + xy(e.delta);
        case InputEventKind::ScreenSize:
            return out + "screen " + xy(e.position);
        case InputEventKind::MouseButtonDown:
            return out + "mouse down " + std::to_string(e.index);
        case InputEventKind::MouseButtonUp:
            return out + "mouse up " + std::to_string(e.index);
        case InputEventKind::PointerDown:
            return out + "pointer " + std::to_string(e.index) + " down " + xy(e.position);
        case InputEventKind::PointerMove:
            return out + "pointer " + std::to_string(e.index) + " move " + xy(e.position);
        case InputEventKind::PointerUp:
            // An up line without a position releases the pointer wherever it is then, so there are
            // no coordinates to print.
            return out + "pointer " + std::to_string(e.index) + " up " +
                   (e.wherePointerIs ? "here" : xy(e.position));
        case InputEventKind::VirtualAxis:
            // Four characters are kept of the six-decimal text: -0.500000 becomes "-0.5", while a
            // positive 0.5 would become "0.50".
            return out + "axis " + e.name + " " + std::to_string(e.value).substr(0, 4);
        case InputEventKind::VirtualButtonDown:
            return out + "button down " + e.name;
        case InputEventKind::VirtualButtonUp:
            return out + "button up " + e.name;
        // A kind with no text here shows as "?", which matches none of the expected strings.
        default:
            return out + "?";
    }
}

// Joins the steps in the order the script holds them; a script with no steps gives an empty
// string.
std::string DescribeAll(const InputScript& script) {
    std::string out;
    for (const ScriptStep& s : script.Steps())
        out += (out.empty() ? "" : "; ") + Describe(s);
    return out;
}

// Covers how frames are worked out. Without "at" a line runs in the frame reached so far, 1 at the
// start. "at 7" then "wait 3" reaches 10, and a bare "wait" adds one more, so the quit lands on
// 11. A tap becomes a down and an up one frame later, and that up must come before the steps that
// later lines add to the same frame.
TEST(InputScript, EachLineKindBecomesItsSteps) {
    struct Case {
        const char* text;
        const char* steps;
    } cases[] = {
        {"at 10 key down Escape", "10 key down Escape"},
        {"key UP space", "1 key up Space"},
        {"at 5 key tap 1", "5 key down Alpha1; 6 key up Alpha1"},
        {"at 30 pointer 0 down 640 360", "30 pointer 0 down 640,360"},
        {"at 31 pointer 0 move 700.5 360\nat 40 pointer 0 up",
         "31 pointer 0 move 700,360; 40 pointer 0 up here"},
        {"pointer 3 up 10 20", "1 pointer 3 up 10,20"},
        {"at 50 click \"UI/Start Button\"", "50 click UI/Start Button"},
        {"at 60 mouse move 5 -2", "60 mouse by 5,-2"},
        {"mouse look -30 4", "1 mouse look -30,4"},
        {"at 3 screen 1920 1080", "3 screen 1920,1080"},
        {"mouse at 100 200\nmouse tap 1", "1 mouse to 100,200; 1 mouse down 1; 2 mouse up 1"},
        {"axis Horizontal -0.5\nbutton down Jump  # the on-screen one",
         "1 axis Horizontal -0.5; 1 button down Jump"},
        {"at 7\nwait 3\nkey down B\nwait\nquit", "10 key down B; 11 quit"},
        {"# only a comment\n\n   \r\n", ""},
        {"at 4 key tap A\nat 5 key down C", "4 key down A; 5 key up A; 5 key down C"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto script = InputScript::Parse(c.text, "good.txt", error);
        // Fatal on failure, because the next line dereferences the result.
        ASSERT_TRUE(script) << c.text << "\n" << error;
        EXPECT_EQ(DescribeAll(*script), c.steps) << c.text;
    }
}

TEST(InputScript, BadLinesNameTheFileTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"at ten key down A", "bad.txt:1: expected a frame number, got 'ten'"},
        {"at 0 key down A", "bad.txt:1: a frame number must be 1 to 1000000000, got 0"},
        {"key down Escpe", "bad.txt:1: unknown key 'Escpe'"},
        {"key press A", "bad.txt:1: expected down, up or tap, got 'press'"},
        {"key down", "bad.txt:1: expected a key name at the end of the line"},
        {"pointer -1 down 1 2", "bad.txt:1: a pointer id must be 0 to 1000000, got -1"},
        {"pointer 0 down 640", "bad.txt:1: expected a position x y at the end of the line"},
        {"pointer 0 move 640 abc", "bad.txt:1: expected a position x y, got 'abc'"},
        {"mouse down 3", "bad.txt:1: a mouse button must be 0 to 2, got 3"},
        {"mouse jump",
         "bad.txt:1: expected move, at, look, down, up or tap after mouse, got 'jump'"},
        {"screen 0 720", "bad.txt:1: a width in pixels must be 1 to 16384, got 0"},
        {"click \"UI/Start", "bad.txt:1: a quoted text has no closing quote"},
        {"jump", "bad.txt:1: unknown command 'jump'"},
        {"key down A extra", "bad.txt:1: unexpected 'extra' at the end of the line"},
        {"# fine\nat 10 key down A\nat 5 key up A",
         "bad.txt:3: frame 5 is before frame 10, which earlier lines reached"},
        {"key down Q\nkey up Nope\nwait x",
         "bad.txt:2: unknown key 'Nope'\nbad.txt:3: expected a frame count, got 'x'"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message from an earlier one cannot be mistaken for this one's.
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "bad.txt", error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(InputScript, LoadNamesAMissingFileAndLabelsLinesWithItsPath) {
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/run.txt", error));
    // There is no line number here, as no line was ever read.
    EXPECT_EQ(error, "/nonexistent/run.txt: cannot read the input script");

    TempDir scratch("input-script");
    const std::string path = (scratch / "run.txt").string();
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before Load opens it.
    std::ofstream(path) << "at 2 key down A\nat 3 key sideways A\n";
    EXPECT_FALSE(InputScript::Load(path, error));
    // The same string still held the first message, so this exact match also requires Load to
    // replace the text rather than add to it.
    EXPECT_EQ(error, path + ":2: expected down, up or tap, got 'sideways'");
}

// The button's top-left is (100, 50) and its size 200 by 80, which puts its centre at (200, 90).
// The roots are built in order: Counter is roots[0], UI is roots[1].
const char* kMenu = R"({"objects": [
  {"name": "Counter", "components": [{"type": "ClickCounter"}]},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "StartButton", "components": [
      {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                    "anchoredPosition": [100, 50], "sizeDelta": [200, 80]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"onClick": [{"target": "Counter", "component": "ClickCounter", "op": "Hit"}]}}]}]}]})";

// A click takes two frames, press then release, and the button counts it on the release. The click
// at 3 therefore scores in frame 4, and the one at 6 in frame 7, the last of the three frames run
// at the end.
TEST_F(InputTest, AScriptClicksANamedButton) {
    auto roots = Build(kMenu);
    auto* counter = roots[0]->GetComponent<ClickCounter>();
    std::string error;
    auto script = InputScript::Parse("at 3 click \"UI/StartButton\"\nat 6 click StartButton\n",
                                     "menu.txt", error);
    ASSERT_TRUE(script) << error;
    input.SetScript(*script);
    Frames(3);
    EXPECT_EQ(counter->hits, 0);                       // pressed in frame 3
    EXPECT_EQ(Input::MousePosition(), Vec2(200, 90));  // the button's centre
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Frames(1);
    EXPECT_EQ(counter->hits, 1);  // released over it in frame 4
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frames(3);
    EXPECT_EQ(counter->hits, 2);  // found by name too
    EXPECT_TRUE(input.Finished());
    EXPECT_TRUE(engine.FatalError().empty()) << engine.FatalError();
}

TEST_F(InputTest, AScriptClickOnAMissingOrHiddenObjectFailsTheRunAtItsLine) {
    auto roots = Build(kMenu);
    std::string error;
    auto script = InputScript::Parse("# menu\nat 2 click \"UI/Nothing\"\n", "menu.txt", error);
    ASSERT_TRUE(script) << error;
    input.SetScript(*script);
    Frames(2);
    EXPECT_EQ(engine.FatalError(), "menu.txt:2: no object 'UI/Nothing' to click");

    At(roots[1], "StartButton").SetActive(false);
    // Called directly rather than from a script, so the error has no file and line in front.
    EXPECT_FALSE(input.Click("UI/StartButton", error));
    EXPECT_EQ(error, "the object 'UI/StartButton' to click is not active");
    // Counter is active but has no rectangle, so there is no centre to click.
    EXPECT_FALSE(input.Click("Counter", error));
    EXPECT_EQ(error, "the object 'Counter' to click has no UIRect");
}

}  // namespace
}  // namespace bb::test
