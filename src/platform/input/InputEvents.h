// The device source: the window layer pushes what the keyboard, mouse and touch screen did.
//
// Positions are screen pixels with the origin at the bottom-left corner, Y up (flip SDL's
// top-left Y with Screen::Height() - y). Events pushed between frames take effect at the next
// Input::BeginFrame, in push order. The window layer drops key repeats and the mouse events that
// SDL synthesises from touches, so that each press counts once.
#pragma once

#include <vector>

#include "platform/input/InputEvent.h"

namespace bb {

/// Queue of device events, drained at each BeginFrame. One per input registry.
class DeviceInput : public InputSource {
  public:
    void Push(InputEvent event) { queue_.push_back(std::move(event)); }
    void Poll(uint64_t frame, std::vector<InputEvent>& out) override;
    size_t Pending() const { return queue_.size(); }

  private:
    std::vector<InputEvent> queue_;
};

/// Push API of the device source of the current engine.
class InputEvents {
  public:
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    /// The mouse is now at `position`, having moved by `delta` (with a locked cursor the
    /// window reports only the delta; pass the old position then).
    static void MouseMotion(Vec2 position, Vec2 delta);
    static void MouseButtonDown(int button);
    static void MouseButtonUp(int button);
    static void TouchDown(int id, Vec2 position);
    static void TouchMove(int id, Vec2 position);
    static void TouchUp(int id, Vec2 position);
    /// The window lost focus: every key, button and pointer is released.
    static void FocusLost();
    /// The window has the focus again: the press that brought it back is not the game's.
    static void FocusGained();
};

}  // namespace bb
