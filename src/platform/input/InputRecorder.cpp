// Turns the device events the input registry applies into input script lines, frame by frame.
#include "platform/input/InputRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/app/Application.h"
#include "platform/clock/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/input/InputSystem.h"

namespace bb {
namespace {

constexpr int kMaxScriptPointerId = 1000000;  // the highest id a `pointer` line may name

std::string Xy(Vec2 v) {
    return FloatToText(v.x) + " " + FloatToText(v.y);
}

std::string CannotWrite(const std::string& path) {
    return path + ": cannot write the input recording (" + std::strerror(errno) + ")";
}

std::string ScreenLine(int width, int height) {
    return "screen " + std::to_string(width) + " " + std::to_string(height);
}

bool IsMotion(InputEventKind kind) {
    return kind == InputEventKind::MouseMotion || kind == InputEventKind::MouseMoveBy ||
           kind == InputEventKind::MouseMoveTo;
}

}  // namespace

class InputRecorder::Writer : public DeviceObserver {
  public:
    Writer(std::FILE* file, std::string path, uint64_t frame, const InputSystem& input)
        : file_(file),
          path_(std::move(path)),
          lastFrame_(frame),
          screenWidth_(input.screenWidth),
          screenHeight_(input.screenHeight),
          written_(input.MousePosition()),
          frameStart_(written_) {}
    ~Writer() override { Finish(); }

    void OnDeviceEvent(const InputSystem& input, uint64_t frame, const InputEvent& e) override;
    void OnDeviceFrameDone(const InputSystem& input, uint64_t frame) override;
    void Finish();

  private:
    void Write(const std::string& text);
    void Line(uint64_t frame, const std::string& what) {
        Write("at " + std::to_string(frame) + " " + what + "\n");
    }
    void Note(uint64_t frame, const std::string& what) {
        Write("# at " + std::to_string(frame) + " " + what + "\n");
    }
    void FlushMouse(uint64_t frame);
    /// A resize reaches the registry before the frame's events: its line goes first.
    void CheckScreen(const InputSystem& input, uint64_t frame);
    void ReleaseAll(const InputSystem& input, uint64_t frame);

    std::FILE* file_;
    std::string path_;
    bool failed_ = false;
    uint64_t lastFrame_;
    int screenWidth_, screenHeight_;

    // The mouse as a replay will see it: where the written lines put it.
    Vec2 written_;
    Vec2 frameStart_;
    // Motions in a row are merged and written once something else needs the position.
    bool pending_ = false;
    Vec2 pendingTo_{0};
    bool moved_ = false;
    Vec2 frameDelta_{0};  // the movement the device reported this frame
};

void InputRecorder::Writer::Write(const std::string& text) {
    if (std::fputs(text.c_str(), file_) >= 0 || failed_)
        return;
    failed_ = true;
    Log::Error(CannotWrite(path_));
}

void InputRecorder::Writer::FlushMouse(uint64_t frame) {
    if (!pending_)
        return;
    pending_ = false;
    if (pendingTo_ == written_)
        return;
    Line(frame, "mouse at " + Xy(pendingTo_));
    written_ = pendingTo_;
}

void InputRecorder::Writer::OnDeviceEvent(const InputSystem& input, uint64_t frame,
                                          const InputEvent& e) {
    if (!file_)
        return;
    CheckScreen(input, frame);
    if (IsMotion(e.kind)) {
        Vec2 from = input.MousePosition();
        Vec2 to = e.kind == InputEventKind::MouseMoveBy ? from + e.delta : e.position;
        frameDelta_ += e.kind == InputEventKind::MouseMotion ? e.delta : to - from;
        pendingTo_ = to;
        pending_ = moved_ = true;
        return;
    }
    // Everything else keeps its place after the movement before it: a press lands where the
    // mouse was at that moment.
    FlushMouse(frame);
    const bool down = e.kind == InputEventKind::KeyDown ||
                      e.kind == InputEventKind::MouseButtonDown ||
                      e.kind == InputEventKind::VirtualButtonDown;
    const std::string id = std::to_string(e.index);
    // A press the registry drops (it came with the focus) is left out, so a replay drops it too.
    if ((e.kind == InputEventKind::KeyDown || e.kind == InputEventKind::MouseButtonDown) &&
        input.SwallowsPresses())
        return;
    switch (e.kind) {
        case InputEventKind::KeyDown:
        case InputEventKind::KeyUp:
            // Keys and buttons outside the registry's range change nothing there either.
            if (int(e.key) > 0 && int(e.key) < KeyCodeCount)
                Line(frame, std::string(down ? "key down " : "key up ") + KeyCodeName(e.key));
            return;
        case InputEventKind::MouseButtonDown:
        case InputEventKind::MouseButtonUp:
            if (e.index >= 0 && e.index <= 2)
                Line(frame, (down ? "mouse down " : "mouse up ") + id);
            return;
        case InputEventKind::PointerDown:
        case InputEventKind::PointerMove:
        case InputEventKind::PointerUp:
            if (e.index < 0)
                return;
            if (e.index > kMaxScriptPointerId) {
                Note(frame, "touch " + id + " is left out: script pointer ids go up to " +
                                std::to_string(kMaxScriptPointerId));
            } else if (e.kind == InputEventKind::PointerDown) {
                Line(frame, "pointer " + id + " down " + Xy(e.position));
            } else if (e.kind == InputEventKind::PointerMove) {
                Line(frame, "pointer " + id + " move " + Xy(e.position));
            } else {
                std::string line = "pointer " + id + " up";
                if (!e.wherePointerIs)
                    line.append(" ").append(Xy(e.position));
                Line(frame, line);
            }
            return;
        case InputEventKind::VirtualAxis:
        case InputEventKind::VirtualButtonDown:
        case InputEventKind::VirtualButtonUp:
            if (e.name.find_first_of("\"\r\n") != std::string::npos) {
                Note(frame, "a virtual control whose name has a quote or line break is left out");
            } else if (e.kind == InputEventKind::VirtualAxis) {
                Line(frame, "axis \"" + e.name + "\" " + FloatToText(e.value));
            } else {
                Line(frame, std::string(down ? "button down \"" : "button up \"") + e.name + "\"");
            }
            return;
        case InputEventKind::ReleaseAll:
            ReleaseAll(input, frame);
            return;
        case InputEventKind::MouseMotion:
        case InputEventKind::MouseMoveBy:
        case InputEventKind::MouseMoveTo:
        case InputEventKind::MouseLook:
        case InputEventKind::ScreenSize:
        case InputEventKind::FocusGained:
            return;
    }
}

void InputRecorder::Writer::ReleaseAll(const InputSystem& input, uint64_t frame) {
    // Scripts have no focus loss: release what the registry holds right now, in its order.
    Note(frame, "the window lost focus: all that is held goes up");
    for (int k = 1; k < KeyCodeCount; ++k) {
        if (input.Key(KeyCode(k)).held)
            Line(frame, std::string("key up ") + KeyCodeName(KeyCode(k)));
    }
    for (int b = 0; b <= 2; ++b) {
        if (input.Mouse(b).held)
            Line(frame, "mouse up " + std::to_string(b));
    }
    for (const PointerState& p : input.Pointers()) {
        if (p.down && p.id >= 0 && p.id <= kMaxScriptPointerId)
            Line(frame, "pointer " + std::to_string(p.id) + " up");
    }
}

void InputRecorder::Writer::CheckScreen(const InputSystem& input, uint64_t frame) {
    if (input.screenWidth == screenWidth_ && input.screenHeight == screenHeight_)
        return;
    screenWidth_ = input.screenWidth;
    screenHeight_ = input.screenHeight;
    Line(frame, ScreenLine(screenWidth_, screenHeight_));
}

void InputRecorder::Writer::OnDeviceFrameDone(const InputSystem& input, uint64_t frame) {
    if (!file_)
        return;
    CheckScreen(input, frame);
    FlushMouse(frame);
    if (moved_) {
        // A replay's mouse delta is the change of position; with a locked cursor (and at the
        // first move) the device reports movement the position does not show.
        Vec2 off = frameDelta_ - (written_ - frameStart_);
        if (std::abs(off.x) > 0.01f || std::abs(off.y) > 0.01f)
            Line(frame, "mouse look " + Xy(off));
    }
    moved_ = false;
    frameDelta_ = Vec2(0);
    frameStart_ = written_;
    lastFrame_ = frame;
    if (std::fflush(file_) != 0 && !failed_) {
        failed_ = true;
        Log::Error(CannotWrite(path_));
    }
}

void InputRecorder::Writer::Finish() {
    if (!file_)
        return;
    // Frame numbers start at 1: a recording of no frames still replays one.
    Line(std::max<uint64_t>(lastFrame_, 1), "quit");
    if (std::fclose(file_) != 0 && !failed_)
        Log::Error(CannotWrite(path_));
    file_ = nullptr;
}

std::unique_ptr<InputRecorder> InputRecorder::Start(Engine& engine, const std::string& path,
                                                    std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = CannotWrite(path);
        return nullptr;
    }
    InputSystem& input = InputSystem::Of(engine);
    const uint64_t frame = engine.Time().frameCount;
    std::string header = "# blockbow " + Application::Version() + " input recording, " +
                         DateTimeToText(Clock::Current().Now()) + "\n# screen " +
                         std::to_string(input.screenWidth) + " x " +
                         std::to_string(input.screenHeight) + "\n";
    if (frame > 0) {
        header += "# recorded from frame " + std::to_string(frame + 1) +
                  " on; a replay starts at frame 1\n";
    }
    header += "# replay: blockbow --headless --input FILE\n";
    // The replay lays its UI out on the recorded screen, so clicks land where they did.
    header += "at " + std::to_string(frame + 1) + " " +
              ScreenLine(input.screenWidth, input.screenHeight) + "\n";
    if (std::fputs(header.c_str(), file) < 0 || std::fflush(file) != 0) {
        error = CannotWrite(path);
        std::fclose(file);
        return nullptr;
    }
    auto writer = std::make_shared<Writer>(file, path, frame, input);
    input.AddDeviceObserver(writer);
    return std::unique_ptr<InputRecorder>(new InputRecorder(std::move(writer)));
}

InputRecorder::InputRecorder(std::shared_ptr<Writer> writer) : writer_(std::move(writer)) {}

InputRecorder::~InputRecorder() {
    Finish();
}

void InputRecorder::Finish() {
    if (writer_)
        writer_->Finish();
    writer_.reset();
}

}  // namespace bb
