// The input registry: applies source events, keeps edges per frame, smooths the key axes.
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/input/InputEvents.h"

namespace bb {

// Holds the current state of keys, mouse, pointers, virtual controls and gamepad, and updates it
// once a frame. BeginFrame advances the stamp, clears the per-frame values, gathers events from
// the deferred list and the sources, and passes them in order to Apply; then it derives the
// walking axes and runs the hooks. Edges are stored as the stamp at which a button changed, so
// button states need no clearing. The queries read this state and stay valid until the next
// BeginFrame. Events submitted between frames wait for it.
InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    auto device = std::make_unique<DeviceInput>();
    device_ = device.get();
    sources_.push_back(std::move(device));
    mousePosition_ = Vec2(screenWidth, screenHeight) * 0.5f;
}

InputSystem::~InputSystem() = default;

// Creates the registry on first use and hands it to the engine, which owns it from then on; later
// calls find the same one.
InputSystem& InputSystem::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<InputSystem>())
        return *s;
    return *static_cast<InputSystem*>(engine.AddSystem(std::make_unique<InputSystem>(engine)));
}

InputSystem& InputSystem::Get() {
    return Of(Engine::Current());
}

// The registry owns the source; the returned pointer is for the caller to keep using it. Sources
// are polled in the order they were added, the device source first.
InputSource* InputSystem::AddSource(std::unique_ptr<InputSource> source) {
    sources_.push_back(std::move(source));
    return sources_.back().get();
}

void InputSystem::BeginFrame(float dt) {
    // Must come before any event is applied, because Press and Release write this stamp as the
    // time of the edge.
    ++stamp_;
    frameDt_ = dt;
    inInputPhase_ = true;
    mouseDelta_ = Vec2(0);
    transitions_.clear();
    // A pointer that ended last frame stayed in the map so that its Ended phase could be read for
    // one frame; now it goes. The others start still, and PointerMove marks them again.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (!it->second.down) {
            it = pointers_.erase(it);
        } else {
            it->second.delta = Vec2(0);
            it->second.phase = PointerPhase::Stationary;
            ++it;
        }
    }

    std::vector<InputEvent> events;
    // The swap empties the deferred list while its events go in front of those the sources add, so
    // what was submitted between frames is applied first.
    events.swap(deferred_);
    // The engine's count still stands at the last frame here, so the frame being started is one
    // higher.
    const uint64_t frame = engine_.Time().frameCount + 1;
    // The device source's events are one run; observers see only those.
    size_t deviceBegin = 0, deviceEnd = 0;
    for (size_t i = 0; i < sources_.size(); ++i) {
        size_t before = events.size();
        sources_[i]->Poll(frame, events);
        if (sources_[i].get() == device_) {
            deviceBegin = before;
            deviceEnd = events.size();
        }
    }
    // Observers are held weakly. Locking them for the whole frame keeps one from being destroyed
    // between two events, and dead ones are dropped on the way.
    std::vector<std::shared_ptr<DeviceObserver>> observers;
    for (auto it = observers_.begin(); it != observers_.end();) {
        if (auto o = it->lock()) {
            observers.push_back(std::move(o));
            ++it;
        } else {
            it = observers_.erase(it);
        }
    }
    // Looks ahead through all events before applying any, so a press queued in front of the focus
    // event in the same frame is dropped too. With the stamp at 10, presses are dropped in 10 and
    // 11 and count again from 12.
    for (const InputEvent& e : events) {
        if (e.kind == InputEventKind::FocusGained)
            swallowPressesUntil_ = stamp_ + 1;
    }
    for (size_t i = 0; i < events.size(); ++i) {
        if (i >= deviceBegin && i < deviceEnd) {
            // Observers run before Apply and so see the state the event is about to change. The
            // recorder needs this: it reads the old mouse position, and on ReleaseAll what is
            // still held.
            for (auto& o : observers)
                o->OnDeviceEvent(*this, frame, events[i]);
        }
        Apply(events[i]);
    }
    // Called in frames without device events too, so an observer can follow every frame.
    for (auto& o : observers)
        o->OnDeviceFrameDone(*this, frame);

    // The arrow keys walk too, whatever the walking keys are bound to.
    auto held = [&](Action a, KeyCode arrow) {
        return ActionState(a, 0) || keys_[int(arrow)].held;
    };
    // Opposite directions cancel: right and left together give 1 - 1 = 0.
    horizontalRaw_ = float(held(Action::MoveRight, KeyCode::RightArrow)) -
                     float(held(Action::MoveLeft, KeyCode::LeftArrow));
    verticalRaw_ = float(held(Action::MoveForward, KeyCode::UpArrow)) -
                   float(held(Action::MoveBack, KeyCode::DownArrow));
    // The smoothed axes follow the keys alone, so this must run before the stick is added to the
    // raw values. Axis adds the stick to the smoothed ones.
    StepAxis(horizontal_, horizontalRaw_, dt);
    StepAxis(vertical_, verticalRaw_, dt);
    // A stick is its own smoothing: it adds to the key axes as it stands.
    horizontalRaw_ = Math::Clamp(horizontalRaw_ + gamepad_.leftStick.x, -1, 1);
    verticalRaw_ = Math::Clamp(verticalRaw_ + gamepad_.leftStick.y, -1, 1);

    // Hooks see the finished axes and are still in the input phase, so what they submit is applied
    // at once. A key submitted here changes its button state now, but the walking axes only next
    // frame.
    for (size_t i = 0; i < hooks_.size(); ++i)
        hooks_[i]();
    inInputPhase_ = false;
}

namespace {
// Squared response: small tilts aim finely, full tilt still turns at full speed.
Vec2 Curve(Vec2 stick) {
    // Direction stays and the length is squared: (0.3, 0.4) has length 0.5 and becomes (0.15, 0.2)
    // with length 0.25.
    return stick * glm::length(stick);
}
}  // namespace

// Compares a new reading with the stored one and turns differences into edges, so the stored
// reading is replaced only at the end. It uses the stamp and the frame time BeginFrame has set.
void InputSystem::ApplyGamepad(const GamepadReading& reading, float deadzone) {
    GamepadReading now = reading;
    // What a disconnected reading still contains is thrown away, so the code below works on a
    // default one.
    if (!now.connected)
        now = GamepadReading{};
    if (gamepad_.connected && !now.connected)
        padLostStamp_ = stamp_;
    now.leftStick = ApplyDeadzone(now.leftStick, deadzone);
    now.rightStick = ApplyDeadzone(now.rightStick, deadzone);
    now.leftTrigger = Math::Clamp(now.leftTrigger, 0, 1);
    now.rightTrigger = Math::Clamp(now.rightTrigger, 0, 1);
    // Judged after the deadzone, so a stick that rests slightly off centre does not count as use.
    bool used = now.leftStick != Vec2(0) || now.rightStick != Vec2(0);
    // Writes only on a change and keeps the other edge's stamp. A button held for many readings
    // keeps the stamp of its first one.
    auto follow = [&](ButtonState& b, bool held) {
        if (held && !b.held) {
            b = ButtonState{true, stamp_, b.upStamp};
            used = true;
        } else if (!held && b.held) {
            b = ButtonState{false, b.downStamp, stamp_};
        }
    };
    for (int i = 0; i < GamepadButtonCount; ++i)
        follow(gamepadButtons_[i], now.buttons[i]);
    follow(rightTrigger_, now.rightTrigger >= Gamepad::TriggerPressed);
    follow(leftTrigger_, now.leftTrigger >= Gamepad::TriggerPressed);
    // Only ever set here. Key presses, mouse movement and clicks, and touches clear it in Apply,
    // so it tells which kind of device was used last.
    if (used)
        padInUse_ = true;
    Vec2 move = Curve(now.leftStick) + Curve(now.rightStick);
    // Both sticks push the pointer, and the cap keeps two full sticks from moving it at double
    // speed: (1, 0) and (1, 0) add up to length 2 and are cut back to 1.
    if (glm::length(move) > 1)
        move = glm::normalize(move);
    gamepadPointer_ += move * Gamepad::PointerSpeed * frameDt_;
    gamepad_ = std::move(now);
}

const ButtonState& InputSystem::GamepadButtonState(GamepadButton button) const {
    return gamepadButtons_[static_cast<int>(button)];
}

// Gives buttons and triggers one numbering, as bindings use it. A number outside it gets a shared
// state that is never pressed, so callers need no check.
const ButtonState& InputSystem::PadInputState(int input) const {
    static const ButtonState none;
    if (input == PadBinding::LeftTrigger)
        return leftTrigger_;
    if (input == PadBinding::RightTrigger)
        return rightTrigger_;
    return input >= 0 && input < GamepadButtonCount ? gamepadButtons_[size_t(input)] : none;
}

// `which` picks the question: 0 is held, 1 went down this frame, any other value went up.
// ActionState and Button use the same code.
bool InputSystem::PadActionState(Action action, int which) const {
    const PadBinding& b = bindings.PadOf(action);
    if (!b.IsSet())
        return false;
    const ButtonState& state = PadInputState(b.input);
    return which == 0 ? state.held : which == 1 ? IsDown(state) : IsUp(state);
}

// If several went down in one frame, the lowest number wins; -1 means none.
int InputSystem::PadDownThisFrame() const {
    for (int i = 0; i < PadBinding::Count; ++i) {
        if (IsDown(PadInputState(i)))
            return i;
    }
    return -1;
}

void InputSystem::StepAxis(float& value, float target, float dt) {
    if (target == 0) {
        value = Math::MoveTowards(value, 0, AxisGravity * dt);
        return;
    }
    // The product is negative only when the signs differ: at 0.6 with target -1 the value drops to
    // 0 and starts towards -1 from there, without first easing back.
    if (value * target < 0)
        value = 0;  // reversing snaps through the centre
    value = Math::MoveTowards(value, target, AxisSensitivity * dt);
}

// During the input phase the event takes effect at once, otherwise at the next BeginFrame. Either
// way device observers do not see it.
void InputSystem::Submit(const InputEvent& event) {
    if (inInputPhase_)
        Apply(event);
    else
        deferred_.push_back(event);
}

namespace {
// A repeated press keeps the first stamp, so it makes no second edge. A press and a release in one
// frame leave both stamps on that frame, so a quick tap is not lost.
void Press(ButtonState& b, uint64_t stamp) {
    if (b.held)
        return;
    b.held = true;
    b.downStamp = stamp;
}
void Release(ButtonState& b, uint64_t stamp) {
    if (!b.held)
        return;
    b.held = false;
    b.upStamp = stamp;
}
}  // namespace

bool InputSystem::SwallowsPresses() const {
    return stamp_ <= swallowPressesUntil_;
}

void InputSystem::Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEventKind::KeyDown:
        case InputEventKind::KeyUp: {
            int k = static_cast<int>(e.key);
            if (k <= 0 || k >= KeyCodeCount)
                return;
            // Only presses are dropped. A release still gets through, and does nothing if its
            // press was dropped, because Release ignores a button that is not held.
            if (e.kind == InputEventKind::KeyDown && SwallowsPresses())
                return;
            if (e.kind == InputEventKind::KeyDown) {
                Press(keys_[k], stamp_);
                padInUse_ = false;
            } else {
                Release(keys_[k], stamp_);
            }
            return;
        }
        case InputEventKind::MouseMotion:
        case InputEventKind::MouseMoveBy:
        case InputEventKind::MouseMoveTo: {
            Vec2 to = e.kind == InputEventKind::MouseMoveBy ? mousePosition_ + e.delta : e.position;
            mouseSeen_ = true;
            // A device motion brings its own delta, since a locked cursor moves without changing
            // position. For the scripted kinds the movement is the change of position.
            const Vec2 moved =
                e.kind == InputEventKind::MouseMotion ? e.delta : to - mousePosition_;
            if (moved != Vec2(0))
                padInUse_ = false;
            mouseDelta_ += moved;
            mousePosition_ = to;
            // The mouse acts as a pointer only while its left button is down; moving without it
            // makes no pointer transitions.
            if (mouse_[0].held)
                PointerMove(MousePointerId, to);
            return;
        }
        case InputEventKind::MouseLook:
            if (e.delta != Vec2(0))
                padInUse_ = false;
            // Turns the view without moving the cursor: the position and the mouse pointer stay as
            // they are.
            mouseDelta_ += e.delta;
            return;
        case InputEventKind::ScreenSize:
            // Keeps both sides at 1 or more, so dividing by the screen size cannot divide by zero.
            screenWidth = std::max(1, static_cast<int>(e.position.x));
            screenHeight = std::max(1, static_cast<int>(e.position.y));
            return;
        case InputEventKind::MouseButtonDown:
        case InputEventKind::MouseButtonUp: {
            if (e.index < 0 || e.index > 2)
                return;
            ButtonState& b = mouse_[e.index];
            // Read before Press or Release changes the state. Without it a repeated press would
            // end the running pointer and start a new one.
            bool wasHeld = b.held;
            mouseSeen_ = true;
            if (e.kind == InputEventKind::MouseButtonDown) {
                if (SwallowsPresses())
                    return;
                padInUse_ = false;
                Press(b, stamp_);
                if (e.index == 0 && !wasHeld)
                    PointerDown(MousePointerId, mousePosition_);
            } else {
                Release(b, stamp_);
                if (e.index == 0 && wasHeld)
                    PointerUp(MousePointerId, mousePosition_);
            }
            return;
        }
        case InputEventKind::PointerDown:
        case InputEventKind::PointerMove:
        case InputEventKind::PointerUp:
            if (e.index < 0) {
                WarnOnce("touch ids are 0 or more; " + std::to_string(e.index) + " is ignored");
                return;
            }
            // Touches are not subject to SwallowsPresses, so a touch that comes with the focus
            // counts. For a release that asks for it, the pointer's own last position is used; if
            // no such pointer exists, PointerUp ignores the event.
            if (e.kind == InputEventKind::PointerDown) {
                padInUse_ = false;
                PointerDown(e.index, e.position);
            } else if (e.kind == InputEventKind::PointerMove)
                PointerMove(e.index, e.position);
            else if (const PointerState* p = Pointer(e.index); p && e.wherePointerIs)
                PointerUp(e.index, p->position);
            else
                PointerUp(e.index, e.position);
            return;
        case InputEventKind::VirtualAxis:
            // The value stays until it is set again or the axis is removed; BeginFrame does not
            // reset it.
            virtualAxes_[e.name] = e.value;
            return;
        case InputEventKind::VirtualButtonDown:
            Press(virtualButtons_[e.name], stamp_);
            return;
        case InputEventKind::VirtualButtonUp:
            Release(virtualButtons_[e.name], stamp_);
            return;
        case InputEventKind::FocusGained:
            return;
        case InputEventKind::ReleaseAll:
            for (auto& k : keys_)
                Release(k, stamp_);
            // The mouse pointer has to end before the loop below, which clears the held flag
            // tested here. PointerUp only marks entries and erases none, so the loop over the
            // pointers can call it.
            if (mouse_[0].held)
                PointerUp(MousePointerId, mousePosition_);
            for (auto& b : mouse_)
                Release(b, stamp_);
            for (auto& [id, p] : pointers_) {
                if (p.down && id != MousePointerId)
                    PointerUp(id, p.position);
            }
            return;
    }
}

void InputSystem::PointerDown(int id, Vec2 position) {
    auto it = pointers_.find(id);
    if (it != pointers_.end() && it->second.down)
        PointerUp(id, it->second.position);  // a second press without a release ends the first
    PointerState& p = pointers_[id];
    // Replaces what an earlier touch with this id left in the same frame. The transitions list
    // still has both touches in order.
    p = PointerState{id, position, position, Vec2(0), true, PointerPhase::Began};
    transitions_.push_back({PointerTransition::Kind::Down, id, position});
}

void InputSystem::PointerMove(int id, Vec2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.down || it->second.position == position)
        return;
    // Adds up over the frame: from (10, 10) to (14, 10) and on to (14, 13) gives a delta of (4,
    // 3).
    it->second.delta += position - it->second.position;
    it->second.position = position;
    // Began outranks Moved, so a touch that lands and drags within one frame still shows as new.
    if (it->second.phase != PointerPhase::Began)
        it->second.phase = PointerPhase::Moved;
    transitions_.push_back({PointerTransition::Kind::Move, id, position});
}

void InputSystem::PointerUp(int id, Vec2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.down)
        return;
    // The way to the release point counts as movement first, so the delta is complete and a Move
    // transition precedes the Up. The phase is set afterwards, as PointerMove may write Moved.
    PointerMove(id, position);
    it->second.down = false;
    it->second.phase = PointerPhase::Ended;
    transitions_.push_back({PointerTransition::Kind::Up, id, position});
}

const ButtonState& InputSystem::Key(KeyCode key) const {
    static const ButtonState none;
    int k = static_cast<int>(key);
    return k > 0 && k < KeyCodeCount ? keys_[k] : none;
}

const ButtonState& InputSystem::Mouse(int button) const {
    static const ButtonState none;
    return button >= 0 && button <= 2 ? mouse_[button] : none;
}

bool InputSystem::HasVirtualAxis(std::string_view name) const {
    return virtualAxes_.find(name) != virtualAxes_.end();
}

float InputSystem::VirtualAxis(std::string_view name) const {
    auto it = virtualAxes_.find(name);
    return it == virtualAxes_.end() ? 0.0f : it->second;
}

void InputSystem::RemoveVirtualAxis(std::string_view name) {
    auto it = virtualAxes_.find(name);
    if (it != virtualAxes_.end())
        virtualAxes_.erase(it);
}

// Adds up what the devices and a virtual axis of the same name give. A name known to neither
// returns 0 and is warned about once.
float InputSystem::Axis(std::string_view name, bool raw) {
    float device = 0;
    bool known = true;
    bool keyAxis = false;  // only the key axes keep to -1..1
    if (name == "Horizontal") {
        // The raw value already contains the stick, the smoothed one gets it here: 0.8 from the
        // keys and 0.5 from the stick make 1.3, cut to 1.
        device = raw ? horizontalRaw_ : Math::Clamp(horizontal_ + gamepad_.leftStick.x, -1, 1);
        keyAxis = true;
    } else if (name == "Vertical") {
        device = raw ? verticalRaw_ : Math::Clamp(vertical_ + gamepad_.leftStick.y, -1, 1);
        keyAxis = true;
    } else if (name == "Mouse X" || name == "Mouse Y") {
        // The right stick looks as a mouse moving at the gamepad pointer's speed would.
        const Vec2 look = Curve(gamepad_.rightStick) * Gamepad::PointerSpeed * frameDt_;
        device = (name == "Mouse X" ? mouseDelta_.x + look.x : mouseDelta_.y + look.y) *
                 MouseAxisPerPixel;
    } else {
        known = false;
    }
    auto it = virtualAxes_.find(name);
    if (it == virtualAxes_.end()) {
        if (!known)
            WarnOnce("input axis '" + std::string(name) + "' is not defined");
        return device;
    }
    float sum = device + it->second;
    // The mouse axes and purely virtual ones are not cut, so a fast movement can go beyond 1.
    return keyAxis ? Math::Clamp(sum, -1, 1) : sum;
}

bool InputSystem::Button(std::string_view name, int which) {
    auto test = [&](const ButtonState& b) {
        return which == 0 ? b.held : which == 1 ? IsDown(b) : IsUp(b);
    };
    bool known = false;
    bool result = false;
    if (name == "Jump") {
        known = true;
        // The sources are joined by "or" for the edges too: with `which` 1, a pad press counts
        // even while the bound key is already held.
        result = ActionState(Action::Jump, which) || PadActionState(Action::Jump, which);
    }
    auto it = virtualButtons_.find(name);
    if (it != virtualButtons_.end())
        result = result || test(it->second);
    else if (!known)
        WarnOnce("input button '" + std::string(name) + "' is not defined");
    return result;
}

bool InputSystem::ActionState(Action action, int which) const {
    const Binding& b = bindings.Of(action);
    const ButtonState& state = b.IsMouse() ? Mouse(b.mouseButton) : Key(b.key);
    return which == 0 ? state.held : which == 1 ? IsDown(state) : IsUp(state);
}

KeyCode InputSystem::KeyDownThisFrame() const {
    for (int k = 1; k < KeyCodeCount; ++k) {
        if (IsDown(keys_[k]))
            return static_cast<KeyCode>(k);
    }
    return KeyCode::None;
}

// Also finds a pointer that ended this frame, with `down` false. It is nullptr for an id never
// pressed or already cleared by BeginFrame.
const PointerState* InputSystem::Pointer(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second;
}

std::vector<PointerState> InputSystem::Pointers() const {
    std::vector<PointerState> out;
    for (auto& [id, p] : pointers_)
        out.push_back(p);
    return out;
}

// The full text is the key, so each differing message, such as one for another name or id, is
// logged once.
void InputSystem::WarnOnce(const std::string& what) {
    if (warned_.insert(what).second)
        Log::Warning(what);
}

}  // namespace bb
