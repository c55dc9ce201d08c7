// Reads input scripts line by line; every fault names the file and the line.
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/input/Gamepad.h"

namespace bb {
namespace {

// Turns script text into a list of steps ordered by frame. Parse cuts the text into lines,
// Tokenize splits a line into words, LineParser hands the words out with type and range checks,
// and ScriptBuilder makes steps stamped with its cursor frame. Lines have to be read in order,
// because the cursor and the line number carry over from one line to the next. A fault is thrown
// as LineError and caught per line in Parse, so one pass reports each faulty line once, and a
// single fault rejects the whole script.
constexpr uint64_t kMaxFrame = 1000000000;

// Holds only what is wrong; Parse puts the label and line number in front, so the throwing code
// need not know where it is.
struct LineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Token {
    std::string text;
    bool quoted = false;
};

// Splits at white space and drops a comment. The line `button tap "Fire 1" # go` gives three
// tokens: button, tap and Fire 1. Quoted text keeps its spaces and its '#', has no escapes, and
// may be empty, which is why the readers below still test for empty text.
std::vector<Token> Tokenize(const std::string& line) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                throw LineError("a quoted text has no closing quote");
            out.push_back({line.substr(i + 1, end - i - 1), true});
            i = end + 1;
        } else {
            // A word also ends at '#' or a quote without a space before it, so `down#x` reads as
            // `down` and a comment.
            size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) &&
                   line[end] != '#' && line[end] != '"')
                ++end;
            out.push_back({line.substr(i, end - i), false});
            i = end;
        }
    }
    return out;
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads one line's tokens from left to right. Each reader consumes its token before checking it,
// so a reader that throws leaves the line half read; Parse then drops the parser.
class LineParser {
  public:
    explicit LineParser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    bool AtEnd() const { return at_ == tokens_.size(); }
    const Token& Next(const char* what) {
        if (AtEnd())
            throw LineError(std::string("expected ") + what + " at the end of the line");
        return tokens_[at_++];
    }
    // Lower case makes commands case-insensitive. Names of keys, controls and objects are taken
    // with Next instead, which keeps their spelling.
    std::string Word(const char* what) { return Lower(Next(what).text); }
    int64_t Int(const char* what, int64_t lo, int64_t hi) {
        const std::string& t = Next(what).text;
        // strtoll reports overflow only through errno and does not reset it, so an old ERANGE
        // would otherwise reject a good number.
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(t.c_str(), &end, 10);
        // The whole token must be a number: `12x` stops at the x and is refused. Empty text needs
        // its own test, since there the end pointer is already at the terminator.
        if (t.empty() || *end != '\0' || errno == ERANGE)
            throw LineError(std::string("expected ") + what + ", got '" + t + "'");
        if (v < lo || v > hi) {
            throw LineError(std::string(what) + " must be " + std::to_string(lo) + " to " +
                            std::to_string(hi) + ", got " + t);
        }
        return v;
    }
    float Number(const char* what) {
        const std::string& t = Next(what).text;
        char* end = nullptr;
        // strtof also accepts `inf` and `nan` and turns too large a number into infinity; the
        // finite test below refuses all three, so no such value reaches a step.
        float v = std::strtof(t.c_str(), &end);
        if (t.empty() || *end != '\0' || !std::isfinite(v))
            throw LineError(std::string("expected ") + what + ", got '" + t + "'");
        return v;
    }
    Vec2 Position(const char* what) {
        float x = Number(what);
        float y = Number(what);
        return {x, y};
    }
    // Called after a command has taken its arguments, so that a surplus word is an error and not
    // silently ignored.
    void End() {
        if (!AtEnd())
            throw LineError("unexpected '" + tokens_[at_].text + "' at the end of the line");
    }

  private:
    std::vector<Token> tokens_;
    size_t at_ = 0;
};

/// down/up/tap of one control: a tap is down in this frame and up in the next.
enum class Action { Down, Up, Tap };
Action ReadAction(LineParser& p, const char* what) {
    std::string w = p.Word(what);
    if (w == "down")
        return Action::Down;
    if (w == "up")
        return Action::Up;
    if (w == "tap")
        return Action::Tap;
    throw LineError("expected down, up or tap, got '" + w + "'");
}

// Collects the steps of the whole script. One builder serves all lines, and its steps are in line
// order, not yet in frame order, because a tap writes ahead of the cursor.
class ScriptBuilder {
  public:
    std::vector<ScriptStep> steps;
    // The frame the next step goes to. It starts at 1, the first frame, and never moves back.
    uint64_t cursor = 1;
    int line = 0;

    // `later` counts frames past the cursor and leaves the cursor where it is, so the next line
    // still starts in the frame of this one.
    void Event(InputEvent e, uint64_t later = 0) {
        ScriptStep s;
        s.frame = cursor + later;
        s.line = line;
        s.event = std::move(e);
        steps.push_back(std::move(s));
    }
    // The release is a copy of the press with another kind, so it names the same key, button or
    // control. A tap at frame 5 gives a press at 5 and a release at 6.
    void Pair(Action a, InputEvent down, InputEventKind upKind) {
        InputEvent up = down;
        up.kind = upKind;
        if (a != Action::Up)
            Event(down);
        if (a != Action::Down)
            Event(up, a == Action::Tap ? 1 : 0);
    }

    // Pad steps do not go through the event kinds: `target` says what changes, and the unused ones
    // among index, value and stick are passed as zero.
    void Pad(const std::string& what, int index, float value, Vec2 stick, uint64_t later = 0) {
        ScriptStep s;
        s.frame = cursor + later;
        s.line = line;
        s.kind = ScriptStep::Kind::Pad;
        s.target = what;
        s.event.index = index;
        s.event.value = value;
        s.event.position = stick;
        steps.push_back(std::move(s));
    }

    static int Side(LineParser& p) {
        std::string side = p.Word("left or right");
        if (side != "left" && side != "right")
            throw LineError("expected left or right, got '" + side + "'");
        return side == "right" ? 1 : 0;
    }

    void PadLine(LineParser& p) {
        std::string w = p.Word("connect, disconnect, down, up, tap, stick or trigger");
        if (w == "connect" || w == "disconnect") {
            Pad(w, 0, 0, Vec2(0));
        } else if (w == "down" || w == "up" || w == "tap") {
            std::string name = p.Next("a gamepad button").text;
            auto button = ParseGamepadButton(name);
            if (!button)
                throw LineError("unknown gamepad button '" + name + "'");
            const int index = static_cast<int>(*button);
            // A press is value 1 and a release value 0 of the same target, so `tap` at frame 5
            // writes 1 at frame 5 and 0 at frame 6.
            if (w != "up")
                Pad("button", index, 1, Vec2(0));
            if (w != "down")
                Pad("button", index, 0, Vec2(0), w == "tap" ? 1 : 0);
        } else if (w == "stick") {
            const int side = Side(p);
            Vec2 v = p.Position("a stick position x y (-1 to 1)");
            // Each axis is checked by itself, so a corner such as 1 1 is accepted although its
            // length is above 1.
            if (std::abs(v.x) > 1 || std::abs(v.y) > 1)
                throw LineError("a stick position runs from -1 to 1");
            Pad("stick", side, 0, v);
        } else if (w == "trigger") {
            const int side = Side(p);
            float v = p.Number("a trigger value (0 to 1)");
            if (v < 0 || v > 1)
                throw LineError("a trigger value runs from 0 to 1");
            Pad("trigger", side, v, Vec2(0));
        } else {
            throw LineError(
                "expected connect, disconnect, down, up, tap, stick or trigger after "
                "pad, got '" +
                w + "'");
        }
    }

    void Line(LineParser& p) {
        std::string cmd = p.Word("a command");
        if (cmd == "at") {
            auto frame = static_cast<uint64_t>(p.Int("a frame number", 1, kMaxFrame));
            // The same frame may be named again, so several `at 5` lines add to one frame. Only a
            // step back is refused.
            if (frame < cursor) {
                throw LineError("frame " + std::to_string(frame) + " is before frame " +
                                std::to_string(cursor) + ", which earlier lines reached");
            }
            // The cursor stays here for the lines that follow, also when `at 5` stands alone. A
            // second `at` on the same line finds no branch below and is an unknown command.
            cursor = frame;
            if (p.AtEnd())
                return;
            cmd = p.Word("a command");
        }
        InputEvent e;
        if (cmd == "wait") {
            // A bare `wait` is one frame, and `wait 0` changes nothing. From frame 5, `wait 3`
            // puts the next line at frame 8.
            uint64_t n =
                p.AtEnd() ? 1 : static_cast<uint64_t>(p.Int("a frame count", 0, kMaxFrame));
            cursor += n;
        } else if (cmd == "key") {
            Action a = ReadAction(p, "down, up or tap");
            std::string name = p.Next("a key name").text;
            auto key = ParseKeyCode(name);
            if (!key)
                throw LineError("unknown key '" + name + "'");
            e.kind = InputEventKind::KeyDown;
            e.key = *key;
            Pair(a, e, InputEventKind::KeyUp);
        } else if (cmd == "mouse") {
            std::string w = p.Word("move, at, look, down, up or tap");
            if (w == "look") {
                e.kind = InputEventKind::MouseLook;
                e.delta = p.Position("a movement dx dy");
                Event(e);
            } else if (w == "move" || w == "at") {
                // `move` is relative and fills the delta, `at` is absolute and fills the position;
                // the event kind tells the registry which of the two to read.
                Vec2 v = p.Position(w == "move" ? "a movement dx dy" : "a position x y");
                e.kind = w == "move" ? InputEventKind::MouseMoveBy : InputEventKind::MouseMoveTo;
                (w == "move" ? e.delta : e.position) = v;
                Event(e);
            } else if (w == "down" || w == "up" || w == "tap") {
                Action a = w == "down" ? Action::Down : w == "up" ? Action::Up : Action::Tap;
                e.kind = InputEventKind::MouseButtonDown;
                e.index = static_cast<int>(p.Int("a mouse button", 0, 2));
                Pair(a, e, InputEventKind::MouseButtonUp);
            } else {
                throw LineError("expected move, at, look, down, up or tap after mouse, got '" + w +
                                "'");
            }
        } else if (cmd == "pointer") {
            // The upper limit equals the recorder's kMaxScriptPointerId; the two must change
            // together, or recordings could hold lines that fail here.
            e.index = static_cast<int>(p.Int("a pointer id", 0, 1000000));
            std::string w = p.Word("down, move or up");
            if (w == "down" || w == "move") {
                e.kind = w == "down" ? InputEventKind::PointerDown : InputEventKind::PointerMove;
                e.position = p.Position("a position x y");
            } else if (w == "up") {
                e.kind = InputEventKind::PointerUp;
                // Without a position the touch ends where it is at that time, which is known only
                // during the replay, so the event carries a flag instead.
                if (p.AtEnd())
                    e.wherePointerIs = true;
                else
                    e.position = p.Position("a position x y");
            } else {
                throw LineError("expected down, move or up after the pointer id, got '" + w + "'");
            }
            Event(e);
        } else if (cmd == "click") {
            ScriptStep s;
            s.frame = cursor;
            s.line = line;
            s.kind = ScriptStep::Kind::Click;
            s.target = p.Next("an object path or name").text;
            // Only a quoted empty text gets here; a missing word has already thrown in Next.
            if (s.target.empty())
                throw LineError("the click target is empty");
            steps.push_back(std::move(s));
        } else if (cmd == "axis") {
            e.kind = InputEventKind::VirtualAxis;
            e.name = p.Next("an axis name").text;
            e.value = p.Number("an axis value");
            Event(e);
        } else if (cmd == "button") {
            Action a = ReadAction(p, "down, up or tap");
            e.kind = InputEventKind::VirtualButtonDown;
            e.name = p.Next("a button name").text;
            Pair(a, e, InputEventKind::VirtualButtonUp);
        } else if (cmd == "pad") {
            PadLine(p);
        } else if (cmd == "screen") {
            e.kind = InputEventKind::ScreenSize;
            // The size travels in the event's position. Whole numbers up to 16384 are exact in a
            // float, so the registry gets back the same integers.
            e.position.x = static_cast<float>(p.Int("a width in pixels", 1, 16384));
            e.position.y = static_cast<float>(p.Int("a height in pixels", 1, 16384));
            Event(e);
        } else if (cmd == "quit") {
            ScriptStep s;
            s.frame = cursor;
            s.line = line;
            s.kind = ScriptStep::Kind::Quit;
            steps.push_back(std::move(s));
        } else {
            throw LineError("unknown command '" + cmd + "'");
        }
        p.End();
    }
};

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& label,
                                              std::string& error) {
    ScriptBuilder b;
    std::istringstream in(text);
    std::string line;
    error.clear();
    while (std::getline(in, line)) {
        // Counted before anything can fail or be skipped, so blank and comment lines count and the
        // numbers match an editor's.
        ++b.line;
        // getline removes only the line feed; this takes the carriage return of a file with
        // Windows line ends.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        try {
            LineParser p(Tokenize(line));
            if (!p.AtEnd())
                b.Line(p);
        } catch (const LineError& e) {
            // Parsing goes on after a fault to find the others. Steps the faulty line already
            // added do no harm, as the script is not returned.
            if (!error.empty())
                error += '\n';
            error += label + ":" + std::to_string(b.line) + ": " + e.what();
        }
    }
    if (!error.empty())
        return std::nullopt;
    // Sorting must be stable, since order within a frame matters. Two tapping lines for A and B at
    // frame 1 are stored as A down 1, A up 2, B down 1, B up 2 and become A down, B down, A up, B
    // up. LastFrame relies on the last step having the highest frame.
    std::stable_sort(b.steps.begin(), b.steps.end(),
                     [](const ScriptStep& x, const ScriptStep& y) { return x.frame < y.frame; });
    InputScript script;
    script.label_ = label;
    script.steps_ = std::move(b.steps);
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    // With the error code this does not throw; a path that does not exist gives false and is
    // reported by the open below.
    if (std::filesystem::is_directory(path, ec)) {
        // A folder opens as a stream that reads nothing, which would replay as an empty script.
        error = path + ": is a folder, not an input script";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot read the input script";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path, error);
}

}  // namespace bb
