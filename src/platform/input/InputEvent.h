// What an input source hands to the input registry: one device happening, and the source seam.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

namespace bb {

/// The id of the pointer that the left mouse button drives; touches use ids 0 and up.
constexpr int MousePointerId = -1;
/// The id of the pointer that a gamepad's sticks move; it presses nothing in the UI.
constexpr int GamepadPointerId = -2;

enum class InputEventKind : uint8_t {
    KeyDown,
    KeyUp,
    MouseMotion,  // position (absolute) and delta (relative movement)
    MouseMoveBy,  // delta only: the position moves by it
    MouseMoveTo,  // position only: the delta is the distance travelled
    MouseLook,    // delta only, the position stays: a locked pointer's movement
    ScreenSize,   // the window's pixel size is now `position` (width, height)
    MouseButtonDown,
    MouseButtonUp,
    PointerDown,  // a touch; `index` is its id
    PointerMove,
    PointerUp,
    VirtualAxis,  // `name` set to `value`
    VirtualButtonDown,
    VirtualButtonUp,
    ReleaseAll,   // focus lost: every key, button and pointer goes up
    FocusGained,  // presses in this frame and the next one are not taken
};

/// Positions are screen pixels with the origin at the bottom-left corner, Y up.
struct InputEvent {
    InputEventKind kind = InputEventKind::KeyDown;
    KeyCode key = KeyCode::None;
    int index = 0;  // mouse button (0 left, 1 right, 2 middle) or pointer id
    Vec2 position{0};
    Vec2 delta{0};
    std::string name;
    float value = 0;
    bool wherePointerIs = false;  // PointerUp: release at the pointer's current position
};

/// A producer of input: the window layer's device queue or a scripted source.
class InputSource {
  public:
    virtual ~InputSource() = default;
    /// Appends, in order, the events that take effect in engine frame `frame` (the frame that
    /// is about to run).
    virtual void Poll(uint64_t frame, std::vector<InputEvent>& out) = 0;
};

}  // namespace bb
