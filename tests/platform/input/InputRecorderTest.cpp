// Input recordings: a recorded windowed run replays headless to the same input, frame by frame.
#include "platform/input/InputRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/app/Application.h"
#include "platform/clock/Clock.h"
#include "platform/core/TextFormat.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvents.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiProbes.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

// A button at x 100..300, y 50..130 (centre 200, 90) that counts its clicks.
const char* kMenu = R"({"objects": [
  {"name": "Counter", "components": [{"type": "ClickCounter"}]},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "StartButton", "components": [
      {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                    "anchoredPosition": [100, 50], "sizeDelta": [200, 80]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"onClick": [{"target": "Counter", "component": "ClickCounter", "op": "Hit"}]}}]}]}]})";

/// One folder for the whole test process, removed as it ends.
const TempDir& Scratch() {
    static const TempDir dir("recorder");
    return dir;
}

std::string TempPath(const std::string& name) {
    return (Scratch() / name).string();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The script lines of a file: comments and blank lines dropped.
std::vector<std::string> Body(const std::string& path) {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#')
            out.push_back(line);
    }
    return out;
}

/// Everything game code can read of the input after a frame, as one line.
std::string Snapshot(const ClickCounter* counter) {
    InputSystem& in = InputSystem::Get();
    std::string out;
    auto edges = [&](const ButtonState& b) {
        return std::string(b.held ? "h" : "") + (in.IsDown(b) ? "d" : "") + (in.IsUp(b) ? "u" : "");
    };
    for (int k = 1; k < KeyCodeCount; ++k) {
        std::string e = edges(in.Key(KeyCode(k)));
        if (!e.empty())
            out += std::string(KeyCodeName(KeyCode(k))) + ":" + e + " ";
    }
    for (int b = 0; b <= 2; ++b) {
        std::string e = edges(in.Mouse(b));
        if (!e.empty())
            out += "mouse" + std::to_string(b) + ":" + e + " ";
    }
    auto xy = [](Vec2 v) { return FloatToText(v.x) + "," + FloatToText(v.y); };
    out += "at " + xy(in.MousePosition()) + " by " + xy(in.MouseDelta());
    for (const PointerState& p : in.Pointers()) {
        out += " | pointer " + std::to_string(p.id) + " " + xy(p.position) + " from " +
               xy(p.pressPosition) + (p.down ? " down" : " up") + " phase " +
               std::to_string(int(p.phase));
    }
    out += " | clicks " + std::to_string(counter->hits) + " | screen " +
           std::to_string(in.screenWidth) + "x" + std::to_string(in.screenHeight);
    return out;
}

ClickCounter* BuildMenu(Engine& engine) {
    auto roots = engine.Loader().BuildFromText(kMenu, "menu.json");
    engine.AddToScene(roots);
    return roots[0]->GetComponent<ClickCounter>();
}

using Pushes = std::function<void()>;

/// A windowed run: the device events of frame i are pushed before its BeginFrame.
std::vector<std::string> RecordRun(const std::string& path, const std::vector<Pushes>& frames,
                                   std::string* fileBeforeFinish = nullptr) {
    Engine engine;
    InputSystem::Of(engine);
    ClickCounter* counter = BuildMenu(engine);
    std::string error;
    auto recorder = InputRecorder::Start(engine, path, error);
    EXPECT_TRUE(recorder) << error;
    std::vector<std::string> states;
    for (const Pushes& push : frames) {
        if (push)
            push();
        Input::RunFrame(engine, 1.0 / 60);
        states.push_back(Snapshot(counter));
    }
    if (fileBeforeFinish)
        *fileBeforeFinish = ReadFile(path);
    return states;  // the recorder finishes as it goes
}

/// A headless replay: runs until the script quits, as the host does.
std::vector<std::string> Replay(const std::string& path) {
    Engine engine;
    ScriptedInput& scripted = ScriptedInput::Of(engine);
    ClickCounter* counter = BuildMenu(engine);
    std::string error;
    auto script = InputScript::Load(path, error);
    EXPECT_TRUE(script) << error;
    if (script)
        scripted.SetScript(*script);
    std::vector<std::string> states;
    while (!engine.QuitRequested() && states.size() < 1000) {
        Input::RunFrame(engine, 1.0 / 60);
        states.push_back(Snapshot(counter));
    }
    EXPECT_TRUE(engine.FatalError().empty()) << engine.FatalError();
    return states;
}

void Move(Vec2 from, Vec2 to) {
    InputEvents::MouseMotion(to, to - from);
}

TEST(InputRecorder, AReplayReadsTheSameInputEveryFrame) {
    const Vec2 start(640, 360);  // where a fresh registry puts the mouse
    std::vector<Pushes> frames = {
        [] { InputEvents::KeyDown(KeyCode::W); },
        [&] {  // onto the button in two moves, merged into one line
            Move(start, {300, 200});
            Move({300, 200}, {210, 95});
        },
        [] {  // press on the button, then drag off it in the same frame
            Move({210, 95}, {190, 80});
            InputEvents::MouseButtonDown(0);
            Move({190, 80}, {400, 300});
            InputEvents::KeyDown(KeyCode::LeftShift);
            InputEvents::KeyUp(KeyCode::W);
        },
        {},
        [] {  // back over it and release: a click; a touch starts
            Move({400, 300}, {250, 100});
            InputEvents::MouseButtonUp(0);
            InputEvents::TouchDown(0, {900, 500});
        },
        [] {  // a key down and up within one frame; the touch moves twice
            InputEvents::KeyDown(KeyCode::A);
            InputEvents::KeyUp(KeyCode::A);
            InputEvents::TouchMove(0, {950, 520});
            InputEvents::TouchMove(0, {960, 530.5f});
            InputEvents::MouseButtonDown(1);
            InputEvents::TouchDown(1, {20, 30});
        },
        [] {
            InputEvents::TouchUp(1, {25, 35});
            InputEvents::FocusLost();  // shift, the right button and touch 0 go up
        },
        [] {  // the window is resized (before the frame's events, as a window does)
            Screen::SetSize(1024, 600);
            InputEvents::KeyDown(KeyCode::Alpha1);
            Move({250, 100}, {250.25f, 99.5f});
        },
        {},
        [] { InputEvents::KeyUp(KeyCode::Alpha1); },
        [] {  // a locked cursor: movement the position does not show, then some it does
            InputEvents::MouseMotion({250.25f, 99.5f}, {-12, 7});
            InputEvents::MouseMotion({260.25f, 99.5f}, {10, 0});
        },
        {},
    };
    std::string path = TempPath("recorder-roundtrip.txt");
    std::vector<std::string> recorded = RecordRun(path, frames);
    ASSERT_EQ(recorded.size(), frames.size());
    EXPECT_NE(recorded[4].find("clicks 1"), std::string::npos) << recorded[4];

    std::vector<std::string> replayed = Replay(path);
    ASSERT_EQ(replayed.size(), recorded.size()) << "the replay stops where the recording did";
    for (size_t i = 0; i < recorded.size(); ++i)
        EXPECT_EQ(replayed[i], recorded[i]) << "frame " << i + 1;

    std::vector<std::string> body = Body(path);
    EXPECT_EQ(std::count(body.begin(), body.end(), "at 2 mouse at 210 95"), 1);
    EXPECT_EQ(std::count(body.begin(), body.end(), "at 2 mouse at 300 200"), 0);
    EXPECT_EQ(body.back(), "at 12 quit");
}

TEST(InputRecorder, ScriptedInputIsNotRecordedSoAReplayOfAReplayIsStable) {
    std::string first = TempPath("recorder-first.txt");
    RecordRun(first, {{},
                      [] { InputEvents::KeyDown(KeyCode::B); },
                      {},
                      [] {
                          Move({640, 360}, {10, 20});
                      }});

    // Replay it while recording, with a device key of its own on top.
    std::string second = TempPath("recorder-second.txt");
    {
        Engine engine;
        ScriptedInput& scripted = ScriptedInput::Of(engine);
        std::string error;
        auto script = InputScript::Load(first, error);
        ASSERT_TRUE(script) << error;
        scripted.SetScript(*script);
        auto recorder = InputRecorder::Start(engine, second, error);
        ASSERT_TRUE(recorder) << error;
        for (int frame = 1; !engine.QuitRequested(); ++frame) {
            if (frame == 3)
                InputEvents::KeyDown(KeyCode::C);
            Input::RunFrame(engine, 1.0 / 60);
        }
        EXPECT_TRUE(Input::GetKey(KeyCode::B));
        EXPECT_EQ(Input::MousePosition(), Vec2(10, 20));
    }
    EXPECT_EQ(Body(first), (std::vector<std::string>{"at 1 screen 1280 720", "at 2 key down B",
                                                     "at 4 mouse at 10 20", "at 4 quit"}));
    EXPECT_EQ(Body(second),
              (std::vector<std::string>{"at 1 screen 1280 720", "at 3 key down C", "at 4 quit"}));
}

TEST(InputRecorder, EachFrameIsOnDiskBeforeFinishAndFinishAddsTheQuit) {
    std::string path = TempPath("recorder-crash.txt");
    std::string before;
    RecordRun(path,
              {[] { InputEvents::KeyDown(KeyCode::Space); },
               {},
               [] {
                   Move({640, 360}, {700, 400});
                   Move({700, 400}, {710, 405});  // the last frame ends on a merged motion
               }},
              &before);
    std::string error;
    auto script = InputScript::Parse(before, "before.txt", error);
    ASSERT_TRUE(script) << error;
    std::istringstream lines(before);
    std::vector<std::string> body;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != '#')
            body.push_back(line);
    }
    EXPECT_EQ(body, (std::vector<std::string>{"at 1 screen 1280 720", "at 1 key down Space",
                                              "at 3 mouse at 710 405"}));
    EXPECT_EQ(Body(path).back(), "at 3 quit");  // written by the destructor
}

TEST(InputRecorder, HeaderNamesVersionDateAndScreenAndTheEngineMayGoFirst) {
    ManualClock clock(DateTime{2031, 4, 5, 6, 7, 8});
    struct ClockGuard {
        explicit ClockGuard(const Clock* c) { Clock::SetCurrent(c); }
        ~ClockGuard() { Clock::SetCurrent(nullptr); }
    } guard(&clock);
    std::string path = TempPath("recorder-header.txt");
    std::unique_ptr<InputRecorder> recorder;
    {
        Engine engine;
        Screen::SetSize(1920, 1080);
        std::string error;
        recorder = InputRecorder::Start(engine, path, error);
        ASSERT_TRUE(recorder) << error;
        Input::RunFrame(engine, 1.0 / 60);
        Screen::SetSize(800, 600);
        InputEvents::MouseMotion(Vec2(640, 360), Vec2(30, 0));  // a locked cursor
        Input::RunFrame(engine, 1.0 / 60);
    }
    recorder->Finish();
    recorder->Finish();  // once only
    std::string text = ReadFile(path);
    EXPECT_EQ(text.find("# blockbow " + Application::Version() +
                        " input recording, 2031-04-05T06:07:08\n# screen 1920 x 1080\n"),
              0u)
        << text;
    EXPECT_EQ(Body(path), (std::vector<std::string>{"at 1 screen 1920 1080", "at 2 screen 800 600",
                                                    "at 2 mouse look 30 0", "at 2 quit"}));
}

TEST(InputRecorder, AnUnwritablePathIsAnErrorNamingIt) {
    Engine engine;
    std::vector<std::string> paths = {"/nonexistent-folder/run.txt", Scratch().Path().string()};
    if (std::filesystem::exists("/dev/full"))
        paths.push_back("/dev/full");  // opens, but the header cannot be written
    for (const std::string& path : paths) {
        std::string error;
        EXPECT_FALSE(InputRecorder::Start(engine, path, error)) << path;
        EXPECT_EQ(error.rfind(path + ": cannot write the input recording (", 0), 0u) << error;
    }
}

}  // namespace
}  // namespace bb::test
