// The scripted source: replays an input script frame by frame, and lets tests and bots drive
// input directly. Everything it is given takes effect at the next Input::BeginFrame.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualGamepad.h"

namespace bb {

class ScriptedInput : public InputSource {
  public:
    explicit ScriptedInput(Engine& engine) : engine_(engine) {}
    /// The scripted source of the engine's registry, added on first use.
    static ScriptedInput& Of(Engine& engine);
    static ScriptedInput& Get();

    /// Replays `script` from its first step on (any earlier script is dropped).
    void SetScript(InputScript script);
    /// Queues the script steps of every frame up to `frame` not queued yet. The registry calls it
    /// at each BeginFrame with the frame about to run, so calling it yourself is optional.
    /// A click whose target is missing fails the run with the file and line.
    void Apply(uint64_t frame);
    /// True once every script step and queued event has been handed over.
    bool Finished() const;

    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    /// Touch pointers (ids 0 and up), screen pixels from the bottom-left.
    void PointerDown(int id, Vec2 position);
    void PointerMove(int id, Vec2 position);
    void PointerUp(int id);
    void PointerUp(int id, Vec2 position);
    void MouseMoveBy(Vec2 delta);
    /// A locked pointer's movement: "Mouse X"/"Mouse Y" read it, the position stays.
    void MouseLook(Vec2 delta);
    void MouseMoveTo(Vec2 position);
    void MouseButtonDown(int button);
    void MouseButtonUp(int button);
    /// Left click on the centre of a UI object's rectangle (found by "Root/Child" path or by
    /// name): the mouse moves there and presses now, and releases one frame later. Returns false
    /// with `error` set when there is no such active object with a UI rectangle.
    bool Click(const std::string& target, std::string& error);

    void Poll(uint64_t frame, std::vector<InputEvent>& out) override;

  private:
    struct Queued {
        int framesToWait;
        InputEvent event;
    };
    /// A script's pad line: on a virtual gamepad, so the real controller path reads it.
    void ApplyPad(const ScriptStep& step);
    void Queue(InputEvent e, int framesToWait = 0) {
        queue_.push_back({framesToWait, std::move(e)});
    }

    Engine& engine_;
    std::optional<InputScript> script_;
    size_t next_ = 0;
    std::vector<Queued> queue_;
    std::unique_ptr<VirtualGamepad> pad_;
};

}  // namespace bb
