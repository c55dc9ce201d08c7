// The desktop actions and the key or mouse button bound to each, as the settings file names them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Gamepad.h"
#include "platform/input/KeyCode.h"

namespace bb {

enum class Action : int {
    Aim,
    Cancel,
    Look,
    Pause,
    MoveForward,
    MoveBack,
    MoveLeft,
    MoveRight,
    Jump,
    Crouch,
    Interact,
    PutDown,
    Screenshot,
    Fullscreen,
    Overlay,
    Count
};
constexpr int ActionCount = static_cast<int>(Action::Count);

/// Where an action is read: two actions of different contexts may share a key.
enum class ActionContext : int { Levels, Walking, Everywhere };

/// A keyboard key or a mouse button (0 left, 1 right, 2 middle).
struct Binding {
    KeyCode key = KeyCode::None;
    int mouseButton = -1;

    static Binding Key(KeyCode k) { return Binding{k, -1}; }
    static Binding Mouse(int button) { return Binding{KeyCode::None, button}; }
    bool IsMouse() const { return mouseButton >= 0; }
    bool operator==(const Binding&) const = default;
};

/// A gamepad button or trigger: the buttons in SDL's order, then the two triggers.
struct PadBinding {
    static constexpr int LeftTrigger = GamepadButtonCount;
    static constexpr int RightTrigger = GamepadButtonCount + 1;
    static constexpr int Count = GamepadButtonCount + 2;

    int input = -1;  ///< -1: none

    static PadBinding Button(GamepadButton b) { return PadBinding{static_cast<int>(b)}; }
    bool IsSet() const { return input >= 0 && input < Count; }
    bool operator==(const PadBinding&) const = default;
};

struct ActionInfo {
    Action action;
    const char* name;   ///< settings key part: "keys.<name>" and, with a pad button, "pad.<name>"
    const char* label;  ///< what the settings screen shows
    Binding defaultBinding;
    ActionContext context;
    PadBinding defaultPad{};  ///< none: the action is not played with a pad button
};

const std::array<ActionInfo, ActionCount>& Actions();
const ActionInfo& InfoOf(Action action);

/// "Space", "E", "F11", "MouseLeft", "MouseRight", "MouseMiddle"; the key names of KeyCode.
std::string BindingName(const Binding& binding);
/// The short form players read in hints: "E", "Esc", "Ctrl", "Right mouse".
std::string BindingLabel(const Binding& binding);
/// Parses BindingName's form, ignoring case.
std::optional<Binding> ParseBinding(std::string_view name);

/// SDL's mapping names: "a", "start", "dpup", "righttrigger"...; "none" when unset.
std::string PadBindingName(const PadBinding& binding);
/// Every name PadBindingName gives, "none" last: what a "pad.*" setting may hold.
std::vector<std::string> PadBindingNames();
/// PadBindingName's form; "none" and unknown names read as unset.
PadBinding ParsePadBinding(std::string_view name);
/// What a hint shows for a pad button: "A", "Start", "LB", "RT", "D-pad up".
std::string PadBindingLabel(const PadBinding& binding);
/// How an action is played on a pad when it has no pad button: "Left stick" for walking,
/// "Right stick" for looking, "" for the rest.
std::string PadStickLabel(Action action);

/// One binding per action.
class KeyBindings {
  public:
    KeyBindings();
    const Binding& Of(Action action) const { return bound_[static_cast<int>(action)]; }
    void Set(Action action, const Binding& binding) { bound_[static_cast<int>(action)] = binding; }
    const PadBinding& PadOf(Action action) const { return pad_[static_cast<int>(action)]; }
    void SetPad(Action action, const PadBinding& b) { pad_[static_cast<int>(action)] = b; }
    /// The other actions that would answer the same key as `action` bound to `binding`: those
    /// of the same context, or of any context when either is read everywhere. Right mouse is
    /// both cancel and look by design (a click while aiming cancels, a drag otherwise looks).
    std::vector<Action> Conflicts(Action action, const Binding& binding) const;
    /// The same rule for pad buttons.
    std::vector<Action> PadConflicts(Action action, const PadBinding& binding) const;
    bool operator==(const KeyBindings&) const = default;

  private:
    std::array<Binding, ActionCount> bound_;
    std::array<PadBinding, ActionCount> pad_;
};

}  // namespace bb
