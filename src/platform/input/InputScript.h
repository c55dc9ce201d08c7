// Input scripts: a readable list of timed input steps (docs/input-scripts.md), parsed up front.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"

namespace bb {

struct ScriptStep {
    enum class Kind : uint8_t { Event, Click, Quit, Pad };
    uint64_t frame = 1;  // the engine frame (Time::FrameCount) in which it takes effect
    int line = 0;
    Kind kind = Kind::Event;
    InputEvent event;    // Event
    std::string target;  // Click: object path or name; Pad: connect, disconnect, button,
                         // stick or trigger (event.index the button or side, 0 left, 1 right;
                         // event.value the button's 1 or 0 or the trigger; event.position
                         // the stick)
};

class InputScript {
  public:
    /// Parses script text; on any unreadable line returns nullopt and sets `error` to one line
    /// per fault, each "label:line: what".
    static std::optional<InputScript> Parse(const std::string& text, const std::string& label,
                                            std::string& error);
    /// Reads and parses a file; its path is the label.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    const std::string& Label() const { return label_; }
    /// In the order they take effect: by frame, then by line.
    const std::vector<ScriptStep>& Steps() const { return steps_; }
    uint64_t LastFrame() const { return steps_.empty() ? 0 : steps_.back().frame; }

  private:
    std::string label_;
    std::vector<ScriptStep> steps_;
};

}  // namespace bb
