// The input registry of one engine: keys, mouse, pointers, named axes and buttons, cursor, screen.
//
// Input advances once per frame, before the frame runs: the host calls Input::BeginFrame(dt)
// (or Input::RunFrame, which also runs the engine frame). BeginFrame polls every source for the
// frame about to run, applies their events in order, moves the smoothed axes on by dt (real
// seconds), then runs the frame hooks (the UI's pointer routing). Edge queries ("went down this
// frame") read the events of the last BeginFrame until the next one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Gamepad.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyBindings.h"
#include "platform/scene/Engine.h"

namespace bb {

class DeviceInput;
class InputSystem;

enum class PointerPhase : uint8_t { Began, Moved, Stationary, Ended };

/// A pointer that is down, or that went up this frame.
struct PointerState {
    int id = 0;
    Vec2 position{0};
    Vec2 pressPosition{0};
    Vec2 delta{0};  // movement during this frame
    bool down = false;
    PointerPhase phase = PointerPhase::Began;
};

/// One change of a pointer during this frame, in the order the sources reported them.
struct PointerTransition {
    enum class Kind : uint8_t { Down, Move, Up };
    Kind kind;
    int id;
    Vec2 position;
};

enum class CursorLockMode : uint8_t { None, Locked };

/// Held state of a key or button with the frames of its last edges.
struct ButtonState {
    bool held = false;
    uint64_t downStamp = 0;
    uint64_t upStamp = 0;
};

/// Sees the device source's events as the registry applies them (an input recorder).
class DeviceObserver {
  public:
    virtual ~DeviceObserver() = default;
    /// `event` is about to be applied in engine frame `frame`; the registry still shows the
    /// state before it.
    virtual void OnDeviceEvent(const InputSystem& input, uint64_t frame,
                               const InputEvent& event) = 0;
    /// At every BeginFrame, after all its events are applied, with or without device events.
    virtual void OnDeviceFrameDone(const InputSystem& input, uint64_t frame) = 0;
};

class InputSystem : public EngineSystem {
  public:
    // Axis smoothing of "Horizontal" and "Vertical", in units per real second.
    static constexpr float AxisSensitivity = 3.0f;  // toward a held direction
    static constexpr float AxisGravity = 3.0f;      // back to 0 once released
    // "Mouse X" and "Mouse Y" per pixel of mouse movement in a frame.
    static constexpr float MouseAxisPerPixel = 0.1f;

    explicit InputSystem(Engine& engine);
    ~InputSystem() override;

    /// The registry of `engine`, added to it on first use. Call it once at start-up (host,
    /// test fixture): adding a system while the engine walks its systems is not safe.
    static InputSystem& Of(Engine& engine);
    /// The registry of the current engine.
    static InputSystem& Get();

    void BeginFrame(float realDt);
    /// Number of BeginFrame calls so far; edges carry the count at which they happened.
    uint64_t Stamp() const { return stamp_; }
    /// The real seconds the last BeginFrame was given.
    float FrameDt() const { return frameDt_; }
    /// True while BeginFrame applies events and runs its hooks.
    bool InInputPhase() const { return inInputPhase_; }
    /// True in the frame the window's focus came back and the next: presses are dropped then.
    bool SwallowsPresses() const;

    DeviceInput& Device() { return *device_; }
    /// Adds a source, polled after the device source and the sources added before it.
    InputSource* AddSource(std::unique_ptr<InputSource> source);
    template <class T>
    T* FindSource() const {
        for (auto& s : sources_) {
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        }
        return nullptr;
    }
    /// Runs after the events of each BeginFrame are applied.
    void AddFrameHook(std::function<void()> fn) { hooks_.push_back(std::move(fn)); }
    /// Held weakly: an observer stops being called once its owner lets it go, so either side
    /// may go first.
    void AddDeviceObserver(std::weak_ptr<DeviceObserver> observer) {
        observers_.push_back(std::move(observer));
    }

    /// Applies one event now (within BeginFrame) or at the next BeginFrame (otherwise).
    void Submit(const InputEvent& event);

    // --- state ------------------------------------------------------------------------------
    const ButtonState& Key(KeyCode key) const;
    const ButtonState& Mouse(int button) const;
    bool IsDown(const ButtonState& b) const { return stamp_ != 0 && b.downStamp == stamp_; }
    bool IsUp(const ButtonState& b) const { return stamp_ != 0 && b.upStamp == stamp_; }
    Vec2 MousePosition() const { return mousePosition_; }
    Vec2 MouseDelta() const { return mouseDelta_; }
    /// True once a mouse has moved or clicked: only then does its position point at anything.
    bool HasMouse() const { return mouseSeen_; }

    float Axis(std::string_view name, bool raw);
    /// The held, down and up state of a named button: built-in keys or a virtual button.
    bool Button(std::string_view name, int which);
    /// The state of the key or mouse button bound to `action`: 0 held, 1 down, 2 up.
    bool ActionState(Action action, int which) const;
    /// The first key that went down this frame (KeyCode::None if none): a key being rebound.
    KeyCode KeyDownThisFrame() const;

    const PointerState* Pointer(int id) const;
    std::vector<PointerState> Pointers() const;
    const std::vector<PointerTransition>& Transitions() const { return transitions_; }

    // --- gamepad ------------------------------------------------------------------------------
    /// A gamepad source's reading for the frame about to run (call it within BeginFrame): the
    /// deadzone applies to the sticks, buttons get their edges, the gamepad pointer moves.
    void ApplyGamepad(const GamepadReading& reading, float deadzone);
    /// The reading after the deadzone.
    const GamepadReading& GamepadNow() const { return gamepad_; }
    bool GamepadLostThisFrame() const { return stamp_ != 0 && padLostStamp_ == stamp_; }
    const ButtonState& GamepadButtonState(GamepadButton button) const;
    const ButtonState& GamepadRightTrigger() const { return rightTrigger_; }
    /// A pad button or trigger by its PadBinding number (a trigger is held past half a pull).
    const ButtonState& PadInputState(int input) const;
    /// The pad button or trigger bound to `action`: 0 held, 1 down, 2 up; false with none bound.
    bool PadActionState(Action action, int which) const;
    /// The first pad button or trigger that went down this frame (-1: none): one being rebound.
    int PadDownThisFrame() const;
    /// True while the last key, click, mouse movement, button or stick came from the pad:
    /// hints then name its buttons.
    bool PadInUse() const { return padInUse_ && gamepad_.connected; }
    /// Both sticks move it as a mouse moves the mouse's position (GamepadPointerId).
    Vec2 GamepadPointer() const { return gamepadPointer_; }

    // --- virtual controls -------------------------------------------------------------------
    void SetVirtualAxis(const std::string& name, float value) { virtualAxes_[name] = value; }
    bool HasVirtualAxis(std::string_view name) const;
    /// The virtual part of an axis alone (0 when unset).
    float VirtualAxis(std::string_view name) const;
    void RemoveVirtualAxis(std::string_view name);
    void AddVirtualButton(const std::string& name) { virtualButtons_[name]; }

    /// What each action answers to; the host sets them from the settings file.
    KeyBindings bindings;
    /// While a key is being rebound the window's own keys (fullscreen, overlay) do nothing.
    bool rebinding = false;

    // --- cursor and screen --------------------------------------------------------------------
    CursorLockMode cursorLock = CursorLockMode::None;
    bool cursorVisible = true;
    int screenWidth = 1280;
    int screenHeight = 720;

  private:
    void Apply(const InputEvent& e);
    void PointerDown(int id, Vec2 position);
    void PointerMove(int id, Vec2 position);
    void PointerUp(int id, Vec2 position);
    void StepAxis(float& value, float target, float dt);
    void WarnOnce(const std::string& what);

    Engine& engine_;
    uint64_t stamp_ = 0;
    bool inInputPhase_ = false;
    DeviceInput* device_;
    std::vector<std::unique_ptr<InputSource>> sources_;
    std::vector<InputEvent> deferred_;
    std::vector<std::function<void()>> hooks_;
    std::vector<std::weak_ptr<DeviceObserver>> observers_;

    std::array<ButtonState, KeyCodeCount> keys_{};
    std::array<ButtonState, 3> mouse_{};
    Vec2 mousePosition_{0};
    Vec2 mouseDelta_{0};
    bool mouseSeen_ = false;
    std::map<int, PointerState> pointers_;
    std::vector<PointerTransition> transitions_;

    float frameDt_ = 0;
    GamepadReading gamepad_;
    std::array<ButtonState, GamepadButtonCount> gamepadButtons_{};
    ButtonState rightTrigger_;
    ButtonState leftTrigger_;
    bool padInUse_ = false;
    Vec2 gamepadPointer_{0};
    uint64_t padLostStamp_ = 0;

    float horizontal_ = 0, vertical_ = 0;
    float horizontalRaw_ = 0, verticalRaw_ = 0;
    std::map<std::string, float, std::less<>> virtualAxes_;
    std::map<std::string, ButtonState, std::less<>> virtualButtons_;
    std::set<std::string, std::less<>> warned_;
    // Presses that arrive with the window's focus (the click that brings it back) are not
    // presses for the game; until this stamp they are dropped.
    uint64_t swallowPressesUntil_ = 0;
};

}  // namespace bb
