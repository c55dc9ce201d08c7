// The gamepad facade over the current input registry, and the stick deadzone.
#include "platform/input/Gamepad.h"

#include <algorithm>
#include <cctype>

#include "platform/input/InputSystem.h"

namespace bb {

namespace {
// Answers gamepad questions from the registry's current reading, and turns buttons into names and
// back. This table is indexed by the enum's value in both directions, so its order must match
// GamepadButton entry for entry. The facade keeps no state: held values are read directly, while
// press and release edges are decided by the registry from the same button state. ApplyDeadzone is
// a pure function that the stick getters do not call.
constexpr std::array<std::string_view, GamepadButtonCount> kNames = {"a",
                                                                     "b",
                                                                     "x",
                                                                     "y",
                                                                     "back",
                                                                     "guide",
                                                                     "start",
                                                                     "leftstick",
                                                                     "rightstick",
                                                                     "leftshoulder",
                                                                     "rightshoulder",
                                                                     "dpup",
                                                                     "dpdown",
                                                                     "dpleft",
                                                                     "dpright"};
}  // namespace

std::string_view GamepadButtonName(GamepadButton button) {
    // No range check: the value must be one of the enumerators.
    return kNames[static_cast<size_t>(button)];
}

std::optional<GamepadButton> ParseGamepadButton(std::string_view name) {
    std::string lower(name);
    // The cast to unsigned char is required, since tolower is undefined for negative char values.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The position found is the enum value: "DpUp" becomes "dpup", entry 11, which is DpadUp.
    // Spaces are not trimmed, so a padded name finds nothing.
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == lower)
            return static_cast<GamepadButton>(i);
    }
    return std::nullopt;
}

Vec2 ApplyDeadzone(Vec2 stick, float deadzone) {
    const float length = glm::length(stick);
    // The upper limit of 0.99 keeps the divisor below from reaching zero.
    deadzone = std::clamp(deadzone, 0.0f, 0.99f);
    // This also catches a centred stick, whose zero length could not be divided by.
    if (length <= deadzone)
        return Vec2(0);
    // With a deadzone of 0.2, a length of 0.6 becomes 0.4 / 0.8 = 0.5. The cap brings a corner
    // such as (1, 1) back to length 1.
    const float stretched = std::min(1.0f, (length - deadzone) / (1 - deadzone));
    return stick / length * stretched;
}

namespace {
InputSystem& Reg() {
    return InputSystem::Get();
}
}  // namespace

bool Gamepad::Connected() {
    return Reg().GamepadNow().connected;
}
bool Gamepad::GetDisconnected() {
    return Reg().GamepadLostThisFrame();
}
const std::string& Gamepad::Name() {
    // This hands out a reference, so copy the string if it has to be kept.
    return Reg().GamepadNow().name;
}
bool Gamepad::GetButton(GamepadButton button) {
    return Reg().GamepadButtonState(button).held;
}
bool Gamepad::GetButtonDown(GamepadButton button) {
    return Reg().IsDown(Reg().GamepadButtonState(button));
}
bool Gamepad::GetButtonUp(GamepadButton button) {
    return Reg().IsUp(Reg().GamepadButtonState(button));
}
bool Gamepad::GetRightTrigger() {
    return Reg().GamepadRightTrigger().held;
}
bool Gamepad::GetRightTriggerDown() {
    return Reg().IsDown(Reg().GamepadRightTrigger());
}
bool Gamepad::GetRightTriggerUp() {
    return Reg().IsUp(Reg().GamepadRightTrigger());
}
Vec2 Gamepad::LeftStick() {
    return Reg().GamepadNow().leftStick;
}
Vec2 Gamepad::RightStick() {
    return Reg().GamepadNow().rightStick;
}

}  // namespace bb
