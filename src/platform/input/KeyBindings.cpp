// The action table, binding names and conflict rules.
#include "platform/input/KeyBindings.h"

namespace bb {
namespace {

const std::array<ActionInfo, ActionCount> kActions = {{
    {Action::Aim, "aim", "Aim (hold)", Binding::Key(KeyCode::Space), ActionContext::Levels},
    {Action::Cancel, "cancel", "Cancel shot", Binding::Mouse(1), ActionContext::Levels},
    {Action::Look, "look", "Look around (drag)", Binding::Mouse(1), ActionContext::Levels},
    {Action::Pause, "pause", "Pause", Binding::Key(KeyCode::Escape), ActionContext::Everywhere},
    {Action::MoveForward, "forward", "Walk forward", Binding::Key(KeyCode::W),
     ActionContext::Walking},
    {Action::MoveBack, "back", "Walk back", Binding::Key(KeyCode::S), ActionContext::Walking},
    {Action::MoveLeft, "left", "Walk left", Binding::Key(KeyCode::A), ActionContext::Walking},
    {Action::MoveRight, "right", "Walk right", Binding::Key(KeyCode::D), ActionContext::Walking},
    {Action::Jump, "jump", "Jump", Binding::Key(KeyCode::Space), ActionContext::Walking},
    {Action::Crouch, "crouch", "Crouch", Binding::Key(KeyCode::LeftControl),
     ActionContext::Walking},
    {Action::Interact, "interact", "Pick up, use, throw", Binding::Key(KeyCode::E),
     ActionContext::Walking},
    {Action::PutDown, "put_down", "Put down", Binding::Key(KeyCode::Q), ActionContext::Walking},
    {Action::Screenshot, "screenshot", "Screenshot", Binding::Key(KeyCode::U),
     ActionContext::Everywhere},
    {Action::Fullscreen, "fullscreen", "Fullscreen", Binding::Key(KeyCode::F11),
     ActionContext::Everywhere},
    {Action::Overlay, "overlay", "Frame timings", Binding::Key(KeyCode::F3),
     ActionContext::Everywhere},
}};

constexpr const char* kMouseNames[] = {"MouseLeft", "MouseRight", "MouseMiddle"};

bool Intended(Action a, Action b) {
    auto pair = [&](Action x, Action y) { return (a == x && b == y) || (a == y && b == x); };
    return pair(Action::Cancel, Action::Look);
}

}  // namespace

const std::array<ActionInfo, ActionCount>& Actions() {
    return kActions;
}

const ActionInfo& InfoOf(Action action) {
    return kActions[static_cast<int>(action)];
}

std::string BindingName(const Binding& binding) {
    if (binding.IsMouse())
        return binding.mouseButton < 3 ? kMouseNames[binding.mouseButton] : "None";
    return KeyCodeName(binding.key);
}

std::string BindingLabel(const Binding& binding) {
    if (binding.IsMouse()) {
        constexpr const char* labels[] = {"Left mouse", "Right mouse", "Middle mouse"};
        return binding.mouseButton < 3 ? labels[binding.mouseButton] : "-";
    }
    switch (binding.key) {
        case KeyCode::None:
            return "-";
        case KeyCode::Escape:
            return "Esc";
        case KeyCode::LeftControl:
            return "Ctrl";
        case KeyCode::RightControl:
            return "Right Ctrl";
        case KeyCode::LeftShift:
            return "Shift";
        case KeyCode::RightShift:
            return "Right Shift";
        case KeyCode::LeftAlt:
            return "Alt";
        case KeyCode::RightAlt:
            return "Right Alt";
        case KeyCode::Return:
            return "Enter";
        case KeyCode::UpArrow:
            return "Up";
        case KeyCode::DownArrow:
            return "Down";
        case KeyCode::LeftArrow:
            return "Left";
        case KeyCode::RightArrow:
            return "Right";
        default:
            break;
    }
    std::string name = KeyCodeName(binding.key);
    if (name.rfind("Alpha", 0) == 0)
        return name.substr(5);
    return name;
}

std::optional<Binding> ParseBinding(std::string_view name) {
    for (int i = 0; i < 3; ++i) {
        if (SameKeyName(name, kMouseNames[i]))
            return Binding::Mouse(i);
    }
    if (SameKeyName(name, "None"))
        return std::nullopt;
    if (auto key = ParseKeyCode(name))
        return Binding::Key(*key);
    return std::nullopt;
}

KeyBindings::KeyBindings() {
    for (const ActionInfo& info : kActions)
        bound_[static_cast<int>(info.action)] = info.defaultBinding;
}

std::vector<Action> KeyBindings::Conflicts(Action action, const Binding& binding) const {
    std::vector<Action> out;
    const ActionContext context = InfoOf(action).context;
    for (const ActionInfo& other : kActions) {
        if (other.action == action || !(Of(other.action) == binding) ||
            Intended(action, other.action))
            continue;
        if (other.context == context || other.context == ActionContext::Everywhere ||
            context == ActionContext::Everywhere)
            out.push_back(other.action);
    }
    return out;
}

}  // namespace bb
