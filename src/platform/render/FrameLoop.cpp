// The windowed frames and the hand-over of window events to the input registry.
#include "platform/render/FrameLoop.h"

#include <chrono>
#include <thread>

#include "platform/input/Input.h"
#include "platform/input/InputEvents.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/Engine.h"

namespace bb {
namespace {

// The window's own keys, wherever they are bound; not while a key is being rebound.
void Hotkeys(const Binding& pressed, Window& window, Renderer* renderer) {
    const InputSystem& input = InputSystem::Get();
    if (input.rebinding)
        return;
    if (pressed == input.bindings.Of(Action::Overlay) && renderer) {
        renderer->Overlay().Toggle();
        renderer->Overlay().hideKey = BindingLabel(pressed);
    }
    if (pressed == input.bindings.Of(Action::Fullscreen))
        window.ToggleFullscreen();
}

void Forward(const WindowEvent& e, Window& window, Renderer* renderer) {
    switch (e.kind) {
        case WindowEventKind::KeyDown:
            if (e.key != KeyCode::None) {
                Hotkeys(Binding::Key(e.key), window, renderer);
                InputEvents::KeyDown(e.key);
            }
            break;
        case WindowEventKind::KeyUp:
            if (e.key != KeyCode::None)
                InputEvents::KeyUp(e.key);
            break;
        case WindowEventKind::MouseMotion:
            InputEvents::MouseMotion(e.position, e.delta);
            break;
        case WindowEventKind::MouseButtonDown:
            if (window.HasFocus())
                Hotkeys(Binding::Mouse(e.button), window, renderer);
            InputEvents::MouseButtonDown(e.button);
            break;
        case WindowEventKind::MouseButtonUp:
            InputEvents::MouseButtonUp(e.button);
            break;
        case WindowEventKind::TouchDown:
            InputEvents::TouchDown(e.button, e.position);
            break;
        case WindowEventKind::TouchMove:
            InputEvents::TouchMove(e.button, e.position);
            break;
        case WindowEventKind::TouchUp:
            InputEvents::TouchUp(e.button, e.position);
            break;
        case WindowEventKind::FocusLost:
            InputEvents::FocusLost();
            break;
        case WindowEventKind::FocusGained:
            InputEvents::FocusGained();
            break;
        default:
            break;
    }
}

// Below 0: no cap set, the engine's target frame rate paces.
int frameCap = -1;

}  // namespace

void SetFrameCap(int fps) {
    frameCap = fps;
}

int FrameCap() {
    return frameCap;
}

WindowedFrames::WindowedFrames(Engine& engine, Window& window)
    : engine_(engine),
      window_(window),
      renderer_(engine.GetSystem<Renderer>()),
      last_(Clock::now()),
      deadline_(last_) {
    InputSystem::Of(engine);  // before any frame: adding a system mid-frame is unsafe
}

bool WindowedFrames::Step() {
    if (!window_.PumpEvents([this](const WindowEvent& e) { Forward(e, window_, renderer_); }))
        return false;
    InputSystem& input = InputSystem::Of(engine_);
    glm::ivec2 size = window_.PixelSize();
    if (size.x > 0 && size.y > 0)
        Screen::SetSize(size.x, size.y);
    window_.SetCursorLocked(input.cursorLock == CursorLockMode::Locked && window_.HasFocus());
    window_.SetCursorVisible(input.cursorVisible);

    auto now = Clock::now();
    double dt = first_ ? 1.0 / 60.0 : std::chrono::duration<double>(now - last_).count();
    // Offscreen runs are for screenshots and checks: frame N is always the same moment of
    // play, however slowly the software renderer draws.
    if (window_.Offscreen() || fixedStep_)
        dt = 1.0 / 60.0;
    last_ = now;
    first_ = false;
    meanDt_ += (dt - meanDt_) * 0.1;

    Input::BeginFrame(float(dt));
    auto frameStart = Clock::now();
    engine_.RunOneFrame(dt);
    if (renderer_) {
        renderer_->Timings().engineFrameMs =
            std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
    }
    window_.SwapBuffers();
    return true;
}

void WindowedFrames::Pace() {
    // Some drivers (Xvfb, offscreen) accept vsync but never wait: frames faster than any
    // display refreshes mean the loop has to pace itself.
    bool vsyncPaces = window_.Vsync() && !window_.Offscreen() && meanDt_ > 0.004;
    int fps = frameCap >= 0 ? frameCap : engine_.TargetFrameRate();
    if (frameCap == 0 && !vsyncPaces)
        fps = 240;
    if (fps <= 0 && !vsyncPaces)
        fps = 60;
    if (fps > 0 && !window_.Offscreen()) {
        auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        deadline_ += period;
        auto after = Clock::now();
        if (deadline_ < after - period)
            deadline_ = after;  // far behind: do not try to catch up with a burst of frames
        std::this_thread::sleep_until(deadline_);
    }
}

#ifndef __EMSCRIPTEN__  // the browser's loop is in platform/web
int RunWindowed(Engine& engine, Window& window, const std::function<bool()>& keepRunning) {
    WindowedFrames frames(engine, window);
    while (!engine.QuitRequested() && (!keepRunning || keepRunning())) {
        if (!frames.Step())
            break;
        frames.Pace();
    }
    return engine.FatalError().empty() ? 0 : 1;
}
#endif

}  // namespace bb
