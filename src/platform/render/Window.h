// The desktop window with its OpenGL context, and the device events it reports. No SDL or GL here.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

namespace bb {

class Settings;

struct WindowOptions {
    std::string title = "Blockbow";
    int width = 1280;  // window size in screen points (settings: window.width/height)
    int height = 720;
    bool fullscreen = false;  // desktop-sized borderless (settings: window.fullscreen)
    bool vsync = true;        // settings: window.vsync
    bool resizable = true;
    /// No visible window: SDL's offscreen driver (EGL), for tests and capture without a display.
    bool offscreen = false;

    /// Size, fullscreen and vsync from the settings file (window.width/height/fullscreen/vsync).
    static WindowOptions FromSettings(const Settings& settings);
};

enum class WindowEventKind : uint8_t {
    KeyDown,
    KeyUp,
    MouseMotion,  // position and delta (relative movement, also with a locked cursor)
    MouseButtonDown,
    MouseButtonUp,
    MouseWheel,  // delta.y: notches away from the user
    TouchDown,
    TouchMove,
    TouchUp,
    FocusLost,
    FocusGained,
    Resized,  // the drawable's new pixel size is in position
    CloseRequested,
};

/// One device happening. Positions are drawable pixels with the origin at the bottom-left
/// corner, Y up. Key repeats and the mouse events SDL makes up from touches are not reported.
struct WindowEvent {
    WindowEventKind kind = WindowEventKind::KeyDown;
    KeyCode key = KeyCode::None;  // KeyCode::None for keys the game has no name for
    int button = 0;               // mouse: 0 left, 1 right, 2 middle; touch: finger id
    Vec2 position{0};
    Vec2 delta{0};
};

class Window {
  public:
    /// Opens the window and its GL 3.3 core context; nullptr and `error` set when it cannot
    /// (no display: "no display found (is DISPLAY set?)").
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Hands every pending event to `onEvent`. Alt+Enter toggles fullscreen here and is not
    /// passed on (the bound fullscreen key is the frame loop's). Returns false once the window was
    /// asked to close.
    bool PumpEvents(const std::function<void(const WindowEvent&)>& onEvent);
    /// Shows the frame drawn (waits for the display's refresh with vsync on).
    void SwapBuffers();
    void MakeCurrent();

    /// Size of the drawable in pixels (what the renderer and screen capture see).
    glm::ivec2 PixelSize() const;
    bool IsFullscreen() const { return fullscreen_; }
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    /// Told after every change of the fullscreen state, whoever asked for it.
    void SetFullscreenCallback(std::function<void(bool)> changed);
    bool Vsync() const { return vsync_; }
    /// Turns vsync on or off; false when the driver refuses.
    bool SetVsync(bool on);
    /// Locked: the pointer is hidden and held in the window; motion still reports deltas.
    void SetCursorLocked(bool locked);
    bool CursorLocked() const { return cursorLocked_; }
    void SetCursorVisible(bool visible);
    bool HasFocus() const { return focused_; }
    bool CloseRequested() const { return closeRequested_; }
    bool Offscreen() const { return offscreen_; }
    void SetTitle(const std::string& title);

    /// Called when the window loses or regains the keyboard focus (the game pauses its sound).
    void SetFocusCallbacks(std::function<void()> lost, std::function<void()> gained);

  private:
    Window() = default;
    struct Native;
    std::unique_ptr<Native> native_;
    bool fullscreen_ = false;
    bool vsync_ = true;
    bool cursorLocked_ = false;
    bool focused_ = true;
    bool closeRequested_ = false;
    bool offscreen_ = false;
    std::function<void()> onFocusLost_, onFocusGained_;
    std::function<void(bool)> onFullscreen_;
};

}  // namespace bb
