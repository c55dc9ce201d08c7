// What game code reads: keys, mouse, pointers, named axes and buttons; virtual controls that
// on-screen widgets set; the cursor; the screen size. All act on the current engine's registry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputSystem.h"

namespace bb {

class Input {
  public:
    /// Reads the sources for the frame about to run; the host calls it before each
    /// Engine::RunOneFrame with the same real frame time.
    static void BeginFrame(float realDt);
    /// BeginFrame, then the engine frame: the whole frame as the host runs it.
    static void RunFrame(Engine& engine, double realDt);

    /// "Horizontal", "Vertical" (keys smoothed, plus their virtual axes, in -1..1),
    /// "Mouse X", "Mouse Y" (mouse movement this frame × 0.1, plus virtual), or a virtual axis.
    static float GetAxis(std::string_view name);
    /// As GetAxis, without smoothing: the key axes read -1, 0 or 1.
    static float GetAxisRaw(std::string_view name);
    /// "Jump" (Space, or its virtual button) or a virtual button.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    /// The key or mouse button bound to a desktop action (the settings' keys.*).
    static bool GetAction(Action action);
    static bool GetActionDown(Action action);
    static bool GetActionUp(Action action);
    /// The pad button or trigger bound to an action (the settings' pad.*).
    static bool GetPadAction(Action action);
    static bool GetPadActionDown(Action action);
    static bool GetPadActionUp(Action action);
    /// The bound key as players read it in hints ("E", "Esc", "Right mouse"); while the pad is
    /// what the player uses, its button ("X", "Start") or stick where the action has one.
    static std::string ActionLabel(Action action);
    /// The last input came from the gamepad (switches back on a key, click or mouse movement).
    static bool PadInUse();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();

    /// 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Screen pixels, origin bottom-left.
    static Vec2 MousePosition();
    /// Mouse movement in pixels during this frame.
    static Vec2 MouseDelta();

    /// Current position of a pointer (MousePointerId: the mouse, 0 and up: touches); a pointer
    /// that is not down reads its release position in its last frame, else the mouse position
    /// for the mouse and (0, 0) for a touch.
    static Vec2 PointerPosition(int id);
    static bool IsPointerDown(int id);
    /// Pointers down now or released this frame, in id order (the mouse first).
    static std::vector<PointerState> Pointers();
    /// Touches (pointer ids 0 and up) down now or released this frame.
    static int TouchCount();
};

/// Axes and buttons set by on-screen controls; GetAxis and GetButton read them too.
/// A virtual button pressed during BeginFrame (from a pointer handler) reads as down in that
/// frame; pressed later in a frame, it reads as down in the next one.
class VirtualInput {
  public:
    static void SetAxis(const std::string& name, float value);
    static void SetAxisZero(const std::string& name) { SetAxis(name, 0); }
    static float GetAxis(std::string_view name);
    static void RemoveAxis(std::string_view name);
    static void SetButtonDown(const std::string& name);
    static void SetButtonUp(const std::string& name);
    /// Declares a button, so that reading it before its first press is not warned about.
    static void AddButton(const std::string& name);
};

class Cursor {
  public:
    static void SetLockState(CursorLockMode mode);
    static CursorLockMode LockState();
    static void SetVisible(bool visible);
    static bool Visible();
};

/// The size of the view in pixels; headless it is 1280 × 720 until set.
class Screen {
  public:
    static int Width();
    static int Height();
    static Vec2 Size() { return Vec2(Width(), Height()); }
    static void SetSize(int width, int height);
};

}  // namespace bb
