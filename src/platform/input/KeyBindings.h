// The desktop actions and the key or mouse button bound to each, as the settings file names them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

struct ActionInfo {
    Action action;
    const char* name;   ///< settings key part: "keys.<name>"
    const char* label;  ///< what the settings screen shows
    Binding defaultBinding;
    ActionContext context;
};

const std::array<ActionInfo, ActionCount>& Actions();
const ActionInfo& InfoOf(Action action);

/// "Space", "E", "F11", "MouseLeft", "MouseRight", "MouseMiddle"; the key names of KeyCode.
std::string BindingName(const Binding& binding);
/// The short form players read in hints: "E", "Esc", "Ctrl", "Right mouse".
std::string BindingLabel(const Binding& binding);
/// Parses BindingName's form, ignoring case.
std::optional<Binding> ParseBinding(std::string_view name);

/// One binding per action.
class KeyBindings {
  public:
    KeyBindings();
    const Binding& Of(Action action) const { return bound_[static_cast<int>(action)]; }
    void Set(Action action, const Binding& binding) { bound_[static_cast<int>(action)] = binding; }
    /// The other actions that would answer the same key as `action` bound to `binding`: those
    /// of the same context, or of any context when either is read everywhere. Right mouse is
    /// both cancel and look by design (a click while aiming cancels, a drag otherwise looks).
    std::vector<Action> Conflicts(Action action, const Binding& binding) const;
    bool operator==(const KeyBindings&) const = default;

  private:
    std::array<Binding, ActionCount> bound_;
};

}  // namespace bb
