// What game code reads of a gamepad: its buttons with their edges, the sticks and triggers.
//
// The first connected game controller counts; with none connected everything reads as released
// and centred. The registry's values come from a gamepad source (SdlGamepad) at BeginFrame.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace bb {

/// In the order of SDL's game controller buttons (an Xbox layout: A below, B right).
enum class GamepadButton : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};
constexpr int GamepadButtonCount = 15;

/// SDL's mapping names, any case: "a", "b", "x", "y", "back", "guide", "start", "leftstick",
/// "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright".
std::optional<GamepadButton> ParseGamepadButton(std::string_view name);
/// The button's mapping name, lower case.
std::string_view GamepadButtonName(GamepadButton button);

/// One reading of a device, before the deadzone: sticks -1..1 with Y up, triggers 0..1.
struct GamepadReading {
    bool connected = false;
    std::string name;
    std::array<bool, GamepadButtonCount> buttons{};
    Vec2 leftStick{0};
    Vec2 rightStick{0};
    float leftTrigger = 0;
    float rightTrigger = 0;
};

/// Radial: a stick inside `deadzone` of its travel reads 0; beyond it the rest of the travel
/// is stretched over 0..1, so there is no jump at the edge and full tilt still reads 1.
Vec2 ApplyDeadzone(Vec2 stick, float deadzone);

class Gamepad {
  public:
    /// A trigger pulled past this reads as a pressed button.
    static constexpr float TriggerPressed = 0.5f;
    /// Pixels per second a stick at full tilt moves the gamepad pointer, as a mouse would.
    static constexpr float PointerSpeed = 900.0f;

    static bool Connected();
    /// The pad in use went away this frame.
    static bool GetDisconnected();
    static const std::string& Name();
    static bool GetButton(GamepadButton button);
    static bool GetButtonDown(GamepadButton button);
    static bool GetButtonUp(GamepadButton button);
    static bool GetRightTrigger();
    static bool GetRightTriggerDown();
    static bool GetRightTriggerUp();
    /// After the deadzone, -1..1, Y up.
    static Vec2 LeftStick();
    static Vec2 RightStick();
};

}  // namespace bb
