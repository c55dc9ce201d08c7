// The action table, binding names and conflict rules.
#include "platform/input/KeyBindings.h"

namespace bb {
namespace {

// One constant table gives each action its settings name, label, context and default bindings, and
// a KeyBindings starts as a copy of those defaults. The conflict check walks the same rows,
// comparing what is bound now rather than the defaults. The free functions turn key, mouse and pad
// bindings into text, with one spelling for settings and another for players, and parse the
// settings spelling back. Rows must stand in the order of the Action enum, because InfoOf uses the
// enum value as the row index.
const std::array<ActionInfo, ActionCount> kActions = {{
    {Action::Aim, "aim", "Aim (hold)", Binding::Key(KeyCode::Space), ActionContext::Levels,
     PadBinding{PadBinding::RightTrigger}},
    {Action::Cancel, "cancel", "Cancel shot", Binding::Mouse(1), ActionContext::Levels,
     PadBinding::Button(GamepadButton::B)},
    {Action::Look, "look", "Look around (drag)", Binding::Mouse(1), ActionContext::Levels},
    {Action::Pause, "pause", "Pause", Binding::Key(KeyCode::Escape), ActionContext::Everywhere,
     PadBinding::Button(GamepadButton::Start)},
    {Action::MoveForward, "forward", "Walk forward", Binding::Key(KeyCode::W),
     ActionContext::Walking},
    {Action::MoveBack, "back", "Walk back", Binding::Key(KeyCode::S), ActionContext::Walking},
    {Action::MoveLeft, "left", "Walk left", Binding::Key(KeyCode::A), ActionContext::Walking},
    {Action::MoveRight, "right", "Walk right", Binding::Key(KeyCode::D), ActionContext::Walking},
    {Action::Jump, "jump", "Jump", Binding::Key(KeyCode::Space), ActionContext::Walking,
     PadBinding::Button(GamepadButton::A)},
    // The stick click: B backs out of panels, and a crouch must not come with it.
    {Action::Crouch, "crouch", "Crouch", Binding::Key(KeyCode::LeftControl), ActionContext::Walking,
     PadBinding::Button(GamepadButton::RightStick)},
    {Action::Interact, "interact", "Pick up, use, throw", Binding::Key(KeyCode::E),
     ActionContext::Walking, PadBinding::Button(GamepadButton::X)},
    {Action::PutDown, "put_down", "Put down", Binding::Key(KeyCode::Q), ActionContext::Walking,
     PadBinding::Button(GamepadButton::Y)},
    {Action::Screenshot, "screenshot", "Screenshot", Binding::Key(KeyCode::U),
     ActionContext::Everywhere},
    {Action::Fullscreen, "fullscreen", "Fullscreen", Binding::Key(KeyCode::F11),
     ActionContext::Everywhere},
    {Action::Overlay, "overlay", "Frame timings", Binding::Key(KeyCode::F3),
     ActionContext::Everywhere},
}};

bool Intended(Action a, Action b) {
    // Matches the two actions in either order, so the exemption holds whichever of them is being
    // rebound. Without it the default table would conflict with itself, since both sit on mouse
    // button 1 in the same context.
    auto pair = [&](Action x, Action y) { return (a == x && b == y) || (a == y && b == x); };
    return pair(Action::Cancel, Action::Look);
}

constexpr const char* kMouseNames[] = {"MouseLeft", "MouseRight", "MouseMiddle"};

// Indexed by PadBinding::input: the buttons by number, then the left and right triggers. A larger
// Count without a new label here would leave a null pointer at the end.
constexpr std::array<const char*, PadBinding::Count> kPadLabels = {
    "A",  "B",  "X",        "Y",          "Back",       "Guide",       "Start", "LS", "RS",
    "LB", "RB", "D-pad up", "D-pad down", "D-pad left", "D-pad right", "LT",    "RT"};

// Shared by keys and pad buttons: it needs only an array indexed by action and a binding type with
// ==.
template <class Set, class Bound>
std::vector<Action> ConflictsIn(Action action, const Set& bound, const Bound& binding) {
    std::vector<Action> out;
    const ActionContext context = InfoOf(action).context;
    for (const ActionInfo& other : kActions) {
        if (other.action == action || !(bound[static_cast<int>(other.action)] == binding) ||
            Intended(action, other.action))
            continue;
        // With the defaults, Space for Crouch reports Jump (both Walking) but not Aim (Levels),
        // while E for Pause reports Interact because Pause is read everywhere.
        if (other.context == context || other.context == ActionContext::Everywhere ||
            context == ActionContext::Everywhere)
            out.push_back(other.action);
    }
    return out;
}

}  // namespace

const std::array<ActionInfo, ActionCount>& Actions() {
    return kActions;
}

// There is no range check, so Action::Count must not be passed.
const ActionInfo& InfoOf(Action action) {
    return kActions[static_cast<int>(action)];
}

std::string BindingName(const Binding& binding) {
    // A button number past 2 has no name and is written as "None", which ParseBinding reads back
    // as no binding.
    if (binding.IsMouse())
        return binding.mouseButton < 3 ? kMouseNames[binding.mouseButton] : "None";
    return KeyCodeName(binding.key);
}

std::string BindingLabel(const Binding& binding) {
    if (binding.IsMouse()) {
        constexpr const char* labels[] = {"Left mouse", "Right mouse", "Middle mouse"};
        return binding.mouseButton < 3 ? labels[binding.mouseButton] : "-";
    }
    // Left modifiers drop their side and right ones keep it, so the two stay distinct in hints.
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
    // rfind with position 0 tests only the start of the name, so "Alpha5" is shown as "5".
    if (name.rfind("Alpha", 0) == 0)
        return name.substr(5);
    return name;
}

std::optional<Binding> ParseBinding(std::string_view name) {
    for (int i = 0; i < 3; ++i) {
        if (SameKeyName(name, kMouseNames[i]))
            return Binding::Mouse(i);
    }
    // Handled before the key lookup so that it gives no binding; the caller can't tell it from an
    // unknown name.
    if (SameKeyName(name, "None"))
        return std::nullopt;
    if (auto key = ParseKeyCode(name))
        return Binding::Key(*key);
    return std::nullopt;
}

std::string PadBindingName(const PadBinding& binding) {
    if (!binding.IsSet())
        return "none";
    // The triggers are numbered just past the last button, so they must be named before the cast
    // to GamepadButton.
    if (binding.input == PadBinding::LeftTrigger)
        return "lefttrigger";
    if (binding.input == PadBinding::RightTrigger)
        return "righttrigger";
    return std::string(GamepadButtonName(static_cast<GamepadButton>(binding.input)));
}

std::vector<std::string> PadBindingNames() {
    std::vector<std::string> names;
    for (int i = 0; i < PadBinding::Count; ++i)
        names.push_back(PadBindingName(PadBinding{i}));
    names.push_back("none");
    return names;
}

PadBinding ParsePadBinding(std::string_view name) {
    // Compares against the names PadBindingName writes, so reading and writing share one spelling.
    for (int i = 0; i < PadBinding::Count; ++i) {
        if (SameKeyName(name, PadBindingName(PadBinding{i})))
            return PadBinding{i};
    }
    return PadBinding{};
}

std::string PadBindingLabel(const PadBinding& binding) {
    // IsSet also rejects numbers of Count and above, which keeps the index inside the label table.
    return binding.IsSet() ? kPadLabels[size_t(binding.input)] : "-";
}

// Depends on the action alone, not on what is bound to it.
std::string PadStickLabel(Action action) {
    switch (action) {
        case Action::MoveForward:
        case Action::MoveBack:
        case Action::MoveLeft:
        case Action::MoveRight:
            return "Left stick";
        case Action::Look:
            return "Right stick";
        default:
            return "";
    }
}

// Slots are filled by each row's action value, the same index that Of and PadOf use.
KeyBindings::KeyBindings() {
    for (const ActionInfo& info : kActions) {
        bound_[static_cast<int>(info.action)] = info.defaultBinding;
        pad_[static_cast<int>(info.action)] = info.defaultPad;
    }
}

std::vector<Action> KeyBindings::Conflicts(Action action, const Binding& binding) const {
    return ConflictsIn(action, bound_, binding);
}

std::vector<Action> KeyBindings::PadConflicts(Action action, const PadBinding& binding) const {
    // Unset pad bindings compare equal, so without this the four walking directions, which have no
    // default pad button, would conflict with each other.
    if (!binding.IsSet())
        return {};
    return ConflictsIn(action, pad_, binding);
}

}  // namespace bb
