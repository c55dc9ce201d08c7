// The input, virtual-control, cursor and screen facades over the current registry.
#include "platform/input/Input.h"

#include <algorithm>

namespace bb {
namespace {
// Forwards input questions and cursor, screen and virtual-control changes to the current registry,
// which holds the state. Sources are read in BeginFrame, so it must run before the engine frame
// that uses the input. Each call looks the registry up again and caches nothing. Buttons and
// actions share one query per kind, told apart by a number: 0 for held, 1 for pressed this frame,
// 2 for released this frame.
InputSystem& Reg() {
    return InputSystem::Get();
}

void SubmitVirtual(InputEventKind kind, const std::string& name) {
    InputEvent e;
    e.kind = kind;
    e.name = name;
    // The name is declared before its event is submitted, so even a button that was never added
    // with AddButton is known by then.
    Reg().AddVirtualButton(name);
    Reg().Submit(e);
}
}  // namespace

void Input::BeginFrame(float realDt) {
    Reg().BeginFrame(realDt);
}

void Input::RunFrame(Engine& engine, double realDt) {
    // Uses the registry of the engine passed in, not the current one, so input and frame belong
    // together. Polling after RunOneFrame would leave this frame with old input.
    InputSystem::Of(engine).BeginFrame(static_cast<float>(realDt));
    engine.RunOneFrame(realDt);
}

float Input::GetAxis(std::string_view name) {
    // The flag asks for the raw value: false here gives the smoothed axis, true in GetAxisRaw
    // skips the smoothing.
    return Reg().Axis(name, false);
}
float Input::GetAxisRaw(std::string_view name) {
    return Reg().Axis(name, true);
}
bool Input::GetButton(std::string_view name) {
    return Reg().Button(name, 0);
}
bool Input::GetButtonDown(std::string_view name) {
    return Reg().Button(name, 1);
}
bool Input::GetButtonUp(std::string_view name) {
    return Reg().Button(name, 2);
}

bool Input::GetAction(Action action) {
    return Reg().ActionState(action, 0);
}
bool Input::GetActionDown(Action action) {
    return Reg().ActionState(action, 1);
}
bool Input::GetActionUp(Action action) {
    return Reg().ActionState(action, 2);
}
bool Input::GetPadAction(Action action) {
    return Reg().PadActionState(action, 0);
}
bool Input::GetPadActionDown(Action action) {
    return Reg().PadActionState(action, 1);
}
bool Input::GetPadActionUp(Action action) {
    return Reg().PadActionState(action, 2);
}
std::string Input::ActionLabel(Action action) {
    const KeyBindings& bindings = Reg().bindings;
    // While the pad is in use, a bound pad button wins, then a stick label. An action with neither
    // falls through to its key label, so the hint is not left blank just because the pad lacks a
    // binding.
    if (PadInUse()) {
        if (bindings.PadOf(action).IsSet())
            return PadBindingLabel(bindings.PadOf(action));
        if (std::string stick = PadStickLabel(action); !stick.empty())
            return stick;
    }
    return BindingLabel(bindings.Of(action));
}
bool Input::PadInUse() {
    return Reg().PadInUse();
}

bool Input::GetKey(KeyCode key) {
    return Reg().Key(key).held;
}
bool Input::GetKeyDown(KeyCode key) {
    return Reg().IsDown(Reg().Key(key));
}
bool Input::GetKeyUp(KeyCode key) {
    return Reg().IsUp(Reg().Key(key));
}
bool Input::AnyKey() {
    // Starts at 1, so key code 0 is not asked about.
    for (int k = 1; k < KeyCodeCount; ++k) {
        if (Reg().Key(static_cast<KeyCode>(k)).held)
            return true;
    }
    return false;
}

bool Input::GetMouseButton(int button) {
    return Reg().Mouse(button).held;
}
bool Input::GetMouseButtonDown(int button) {
    return Reg().IsDown(Reg().Mouse(button));
}
bool Input::GetMouseButtonUp(int button) {
    return Reg().IsUp(Reg().Mouse(button));
}
Vec2 Input::MousePosition() {
    return Reg().MousePosition();
}
Vec2 Input::MouseDelta() {
    return Reg().MouseDelta();
}

Vec2 Input::PointerPosition(int id) {
    // The gamepad pointer is answered first, because its position is kept apart from the pointers
    // that Pointer(id) finds.
    if (id == GamepadPointerId)
        return Reg().GamepadPointer();
    if (const PointerState* p = Reg().Pointer(id))
        return p->position;
    return id == MousePointerId ? Reg().MousePosition() : Vec2(0);
}

bool Input::IsPointerDown(int id) {
    const PointerState* p = Reg().Pointer(id);
    // A pointer released this frame can still be found, so finding it is not enough; its down flag
    // decides.
    return p && p->down;
}

std::vector<PointerState> Input::Pointers() {
    return Reg().Pointers();
}

int Input::TouchCount() {
    auto all = Reg().Pointers();
    // Ids below 0 belong to the mouse and the gamepad pointer and are left out. A touch released
    // this frame still counts.
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [](const PointerState& p) { return p.id >= 0; }));
}

void VirtualInput::SetAxis(const std::string& name, float value) {
    // Written straight to the registry, whereas virtual buttons go through an event so that their
    // edges can be worked out.
    Reg().SetVirtualAxis(name, value);
}
float VirtualInput::GetAxis(std::string_view name) {
    return Reg().VirtualAxis(name);
}
void VirtualInput::RemoveAxis(std::string_view name) {
    Reg().RemoveVirtualAxis(name);
}
void VirtualInput::SetButtonDown(const std::string& name) {
    SubmitVirtual(InputEventKind::VirtualButtonDown, name);
}
void VirtualInput::SetButtonUp(const std::string& name) {
    SubmitVirtual(InputEventKind::VirtualButtonUp, name);
}
void VirtualInput::AddButton(const std::string& name) {
    Reg().AddVirtualButton(name);
}

void Cursor::SetLockState(CursorLockMode mode) {
    Reg().cursorLock = mode;
}
CursorLockMode Cursor::LockState() {
    return Reg().cursorLock;
}
void Cursor::SetVisible(bool visible) {
    Reg().cursorVisible = visible;
}
bool Cursor::Visible() {
    return Reg().cursorVisible;
}

int Screen::Width() {
    return Reg().screenWidth;
}
int Screen::Height() {
    return Reg().screenHeight;
}
void Screen::SetSize(int width, int height) {
    // Each side is at least 1, so a size of (0, 720) is stored as 1 × 720 and an aspect ratio
    // never divides by zero.
    Reg().screenWidth = std::max(1, width);
    Reg().screenHeight = std::max(1, height);
}

}  // namespace bb
