// The SDL2 window: GL context creation, fullscreen and vsync, and device events without SDL types.
#include "platform/render/Window.h"

#include <SDL.h>

#include "platform/render/Gl.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/app/Settings.h"

namespace bb {

// Opens an SDL window with an OpenGL context and turns SDL's event queue into plain WindowEvents
// in drawable pixels with y upward. Create picks the video driver, then opens window and context
// in steps that the destructor can undo from any point. After that a host pumps events, draws and
// swaps each frame. A window made headless is hidden, ignores fullscreen and cursor changes, and
// paces itself with a GL fence in place of a display. The SDL handles, that fence and the table of
// touching fingers live here, which keeps SDL types out of the interface.
struct Window::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::map<SDL_FingerID, int> fingers;
    GLsync lastFrame = nullptr;  // offscreen: the frame before, still being drawn
};

namespace {

// Scancodes name a key's place on the keyboard, not the letter printed on it, so bindings stay in
// place on other layouts. The three range checks rely on A..Z, 1..9 and F1..F12 running without
// gaps in both enums.
KeyCode FromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        // SDL numbers 0 after 9, so it falls outside the 1..9 range above.
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        // Both Enter keys give Return, so a listener cannot tell them apart.
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_INSERT:
            return KeyCode::Insert;
        case SDL_SCANCODE_HOME:
            return KeyCode::Home;
        case SDL_SCANCODE_END:
            return KeyCode::End;
        case SDL_SCANCODE_PAGEUP:
            return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return KeyCode::PageDown;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        case SDL_SCANCODE_MINUS:
            return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS:
            return KeyCode::Equals;
        case SDL_SCANCODE_COMMA:
            return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD:
            return KeyCode::Period;
        case SDL_SCANCODE_SLASH:
            return KeyCode::Slash;
        case SDL_SCANCODE_BACKSLASH:
            return KeyCode::Backslash;
        case SDL_SCANCODE_SEMICOLON:
            return KeyCode::Semicolon;
        case SDL_SCANCODE_APOSTROPHE:
            return KeyCode::Quote;
        case SDL_SCANCODE_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDL_SCANCODE_GRAVE:
            return KeyCode::BackQuote;
        default:
            // PumpEvents still reports such a key, with None as its code.
            return KeyCode::None;
    }
}

#ifndef __EMSCRIPTEN__
// A variable that is set but empty counts as not set.
bool HasEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Accepts null, as both getenv and SDL_GetCurrentVideoDriver can return it. The match is exact.
bool IsHeadlessDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}
#endif

}  // namespace

// Fields not set here, such as offscreen and title, keep their defaults.
WindowOptions WindowOptions::FromSettings(const Settings& settings) {
    WindowOptions o;
    o.width = settings.GetInt("window.width");
    o.height = settings.GetInt("window.height");
    o.fullscreen = settings.GetBool("window.fullscreen");
    o.vsync = settings.GetBool("window.vsync");
    return o;
}

// On failure returns nullptr with `error` filled. On success the new context is current on the
// calling thread.
std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
#ifdef __EMSCRIPTEN__
    // The page's canvas is the display, and WebGL 2 is GL ES 3.0.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return nullptr;
    }
    bool headless = false;
    // SDL reads the GL attributes when it makes the window and context, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    const char* envDriver = std::getenv("SDL_VIDEODRIVER");
    bool askedHeadless = IsHeadlessDriver(envDriver);
    bool x11 = HasEnv("DISPLAY"), wayland = HasEnv("WAYLAND_DISPLAY");
    const char* kNoDisplay = "no display found (is DISPLAY set?)";
    // Gives up before SDL is started when nothing names a display: no offscreen request, no chosen
    // driver, no X11 and no Wayland.
    if (!options.offscreen && !askedHeadless && !HasEnv("SDL_VIDEODRIVER") && !x11 && !wayland) {
        error = kNoDisplay;
        return nullptr;
    }
    // Override priority beats the environment: with SDL_VIDEODRIVER=x11 an offscreen request still
    // gets the offscreen driver. If the environment already names a headless driver, that one is
    // kept. The reset in the last branch clears a hint left by an earlier Create.
    if (options.offscreen && !askedHeadless)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else if (x11 && !wayland && !HasEnv("SDL_VIDEODRIVER"))
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11",
                                SDL_HINT_OVERRIDE);  // no Wayland probe noise
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = options.offscreen ? std::string("cannot start offscreen video: ") + SDL_GetError()
                                  : kNoDisplay;
        return nullptr;
    }
    // Without a display SDL falls back to its offscreen driver by itself; a player would get an
    // invisible window, so that counts as no display unless offscreen was asked for.
    if (!options.offscreen && !askedHeadless && IsHeadlessDriver(SDL_GetCurrentVideoDriver())) {
        // No Window exists yet whose destructor would stop video, so it is stopped here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = kNoDisplay;
        return nullptr;
    }
    // True also when only the environment asked for it, so such a run behaves as an offscreen one
    // below.
    bool headless = options.offscreen || askedHeadless;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    // The desktop kind of fullscreen keeps the screen's own resolution, so the drawable size can
    // differ from the size in the options.
    if (options.fullscreen && !headless)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (headless)
        flags |= SDL_WINDOW_HIDDEN;

    std::unique_ptr<Window> w(new Window());
    // From here w owns what has been opened, and returning early lets ~Window release it.
    w->native_ = std::make_unique<Native>();
    w->offscreen_ = headless;
    // Zero or negative sizes from the options become 64.
    w->native_->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 64), std::max(options.height, 64), flags);
    if (!w->native_->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        // With native_ gone the destructor does nothing. Otherwise it would stop the video
        // subsystem a second time.
        w->native_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->native_->context = SDL_GL_CreateContext(w->native_->window);
    if (!w->native_->context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(w->native_->window, w->native_->context);
#ifndef __EMSCRIPTEN__
    // epoxy needs a current context to answer, hence the MakeCurrent before it. The version comes
    // as major * 10 + minor: 32 is 3.2, which is refused and printed as "3.2".
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver offers " +
                std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
#endif
    w->fullscreen_ = options.fullscreen && !headless;
    // Needs the context current too. A driver that refuses vsync does not fail Create.
    w->SetVsync(options.vsync);
    return w;
}

// Goes in reverse order of creation: the fence belongs to the context, and the context was made
// for the window. Handles still null after a failed Create are skipped. The context must be
// current when a fence is left to delete.
Window::~Window() {
    if (!native_)
        return;
    if (native_->lastFrame)
        glDeleteSync(native_->lastFrame);
    if (native_->context)
        SDL_GL_DeleteContext(native_->context);
    if (native_->window)
        SDL_DestroyWindow(native_->window);
    native_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(native_->window, native_->context);
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(native_->window);
    if (!offscreen_)
        return;
    // An offscreen swap presents nothing, so the driver never retires the frame's queued work
    // and its memory. Waiting for the frame before keeps a long run at the size of two frames
    // while this one is drawn beside the next frame's engine work.
    if (native_->lastFrame) {
        // The flush bit makes sure the fence itself has reached the driver, or the wait might not
        // end. On the first frame there is no fence and no wait.
        glClientWaitSync(native_->lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(native_->lastFrame);
    }
    // Placed behind all of this frame's commands. The next call waits on it, so at most the frame
    // just queued and the one before are in flight.
    native_->lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Starts the work now, while the CPU goes on to the next frame.
    glFlush();
}

// Drawable pixels, not window units: on a high-density screen a window 1280 wide can be 2560
// pixels wide.
glm::ivec2 Window::PixelSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(native_->window, &w, &h);
    return {w, h};
}

// The flag and the callback follow only after SDL has accepted the change, so a refused switch
// leaves both the state and the listener as they were.
void Window::SetFullscreen(bool fullscreen) {
    if (offscreen_ || fullscreen == fullscreen_)
        return;
    if (SDL_SetWindowFullscreen(native_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) ==
        0) {
        fullscreen_ = fullscreen;
        if (onFullscreen_)
            onFullscreen_(fullscreen);
    }
}

// Acts on the current context. When the driver refuses, vsync_ becomes false whichever way was
// asked, and the caller learns it from the result.
bool Window::SetVsync(bool on) {
    bool ok = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    vsync_ = ok ? on : false;
    return ok;
}

void Window::SetCursorLocked(bool locked) {
    if (locked == cursorLocked_)
        return;
    // Recorded offscreen too, so the state follows the request even where there is no mouse to
    // capture.
    cursorLocked_ = locked;
    // Relative mode hides the cursor and keeps reporting motion at the window's edge, so the delta
    // is what counts while locked.
    if (!offscreen_)
        SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

void Window::SetCursorVisible(bool visible) {
    if (!offscreen_)
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(native_->window, title.c_str());
}

// Replaces the earlier callback; an empty function turns the notice off.
void Window::SetFullscreenCallback(std::function<void(bool)> changed) {
    onFullscreen_ = std::move(changed);
}

// PumpEvents calls these just before it emits the matching event.
void Window::SetFocusCallbacks(std::function<void()> lost, std::function<void()> gained) {
    onFocusLost_ = std::move(lost);
    onFocusGained_ = std::move(gained);
}

// Drains the whole queue. Returns false once closing was asked for, and goes on doing so in later
// calls, since nothing here clears the flag.
bool Window::PumpEvents(const std::function<void(const WindowEvent&)>& onEvent) {
    int winW = 1, winH = 1;
    SDL_GetWindowSize(native_->window, &winW, &winH);
    glm::ivec2 px = PixelSize();
    // SDL gives mouse positions in window units. Both factors are 2 when the drawable is twice the
    // window's size; the max avoids dividing by zero.
    float sx = float(px.x) / float(std::max(winW, 1)), sy = float(px.y) / float(std::max(winH, 1));
    // Flips y, which SDL counts from the top: with a drawable 1440 high and a factor of 2, y = 100
    // becomes 1440 - 200 = 1240.
    auto toPixels = [&](int x, int y) { return Vec2(float(x) * sx, float(px.y) - float(y) * sy); };
    // Without a handler the queue is still drained and the window's own state kept up to date.
    auto emit = [&](const WindowEvent& e) {
        if (onEvent)
            onEvent(e);
    };

    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        WindowEvent e;
        switch (ev.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                e.kind = WindowEventKind::CloseRequested;
                emit(e);
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Set before the callback, so code called from it already sees the new state.
                    focused_ = false;
                    if (onFocusLost_)
                        onFocusLost_();
                    e.kind = WindowEventKind::FocusLost;
                    emit(e);
                } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    focused_ = true;
                    if (onFocusGained_)
                        onFocusGained_();
                    e.kind = WindowEventKind::FocusGained;
                    emit(e);
                } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // Asked for again, because px was measured before this event was read.
                    glm::ivec2 now = PixelSize();
                    e.kind = WindowEventKind::Resized;
                    e.position = Vec2(now);
                    emit(e);
                } else if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
                    // SDL follows the close of the last window with SDL_QUIT, so a handler can get
                    // CloseRequested twice for one click.
                    closeRequested_ = true;
                    e.kind = WindowEventKind::CloseRequested;
                    emit(e);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Drops the repeats of a held key, so a press gives one KeyDown. Standing before
                // the Alt+Return test, it also stops a held shortcut from toggling over and over.
                if (ev.key.repeat)
                    break;
                bool down = ev.type == SDL_KEYDOWN;
                SDL_Scancode sc = ev.key.keysym.scancode;
                bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
                // The shortcut is taken out of the stream for press and release alike, so the game
                // sees no Return from it. Keypad Enter has another scancode and passes through.
                if (alt && sc == SDL_SCANCODE_RETURN) {
                    if (down)
                        ToggleFullscreen();
                    break;
                }
                e.kind = down ? WindowEventKind::KeyDown : WindowEventKind::KeyUp;
                e.key = FromScancode(sc);
                emit(e);
                break;
            }
            case SDL_MOUSEMOTION:
                // SDL also makes mouse events out of touches. The finger cases below report those,
                // so without this check, here and in the button and wheel cases, a touch would
                // count twice.
                if (ev.motion.which == SDL_TOUCH_MOUSEID)
                    break;
                e.kind = WindowEventKind::MouseMotion;
                e.position = toPixels(ev.motion.x, ev.motion.y);
                // Only the sign of y changes for a movement; the window height plays no part.
                e.delta = Vec2(float(ev.motion.xrel) * sx, -float(ev.motion.yrel) * sy);
                emit(e);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (ev.button.which == SDL_TOUCH_MOUSEID)
                    break;
                // Left, right and middle become 0, 1 and 2. Other buttons are ignored.
                int b = ev.button.button == SDL_BUTTON_LEFT     ? 0
                        : ev.button.button == SDL_BUTTON_RIGHT  ? 1
                        : ev.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
                if (b < 0)
                    break;
                e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? WindowEventKind::MouseButtonDown
                                                        : WindowEventKind::MouseButtonUp;
                e.button = b;
                e.position = toPixels(ev.button.x, ev.button.y);
                emit(e);
                break;
            }
            case SDL_MOUSEWHEEL:
                if (ev.wheel.which == SDL_TOUCH_MOUSEID)
                    break;
                e.kind = WindowEventKind::MouseWheel;
                // Wheel steps, not pixels, so no scale is applied.
                e.delta = Vec2(float(ev.wheel.x), float(ev.wheel.y));
                // With reversed scrolling SDL reports the opposite sign; negating it restores the
                // direction the wheel turned.
                if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                    e.delta = -e.delta;
                emit(e);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                auto& fingers = native_->fingers;
                auto it = fingers.find(ev.tfinger.fingerId);
                if (it == fingers.end()) {
                    // A move or lift of a finger whose press was not seen has no id to report, so
                    // it is dropped.
                    if (ev.type != SDL_FINGERDOWN)
                        break;
                    // With fingers 0 and 1 down, lifting 0 frees it, and the next finger gets 0
                    // while the other stays 1.
                    int id = 0;  // the lowest id not in use, as phones number touches
                    auto taken = [&](int candidate) {
                        for (auto& entry : fingers) {
                            if (entry.second == candidate)
                                return true;
                        }
                        return false;
                    };
                    while (taken(id))
                        ++id;
                    it = fingers.emplace(ev.tfinger.fingerId, id).first;
                }
                e.kind = ev.type == SDL_FINGERDOWN ? WindowEventKind::TouchDown
                         : ev.type == SDL_FINGERUP ? WindowEventKind::TouchUp
                                                   : WindowEventKind::TouchMove;
                // For touches this field carries the finger's small id in place of a mouse button.
                e.button = it->second;
                // Finger positions are shares of the window, 0..1 from the top left, so they scale
                // by pixels directly: y = 0.25 on a height of 1000 gives 750.
                e.position = Vec2(ev.tfinger.x * float(px.x), (1.0f - ev.tfinger.y) * float(px.y));
                e.delta = Vec2(ev.tfinger.dx * float(px.x), -ev.tfinger.dy * float(px.y));
                // Comes after the id was copied into e, since erasing invalidates the iterator.
                // The id is free again before the handler runs.
                if (ev.type == SDL_FINGERUP)
                    fingers.erase(it);
                emit(e);
                break;
            }
            default:
                break;
        }
    }
    return !closeRequested_;
}

}  // namespace bb
