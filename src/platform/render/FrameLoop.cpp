// The windowed host loop and the hand-over of window events to the input registry.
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

void Forward(const WindowEvent& e, Renderer* renderer) {
    switch (e.kind) {
        case WindowEventKind::KeyDown:
            if (e.key == KeyCode::F3 && renderer)
                renderer->Overlay().Toggle();
            if (e.key != KeyCode::None)
                InputEvents::KeyDown(e.key);
            break;
        case WindowEventKind::KeyUp:
            if (e.key != KeyCode::None)
                InputEvents::KeyUp(e.key);
            break;
        case WindowEventKind::MouseMotion:
            InputEvents::MouseMotion(e.position, e.delta);
            break;
        case WindowEventKind::MouseButtonDown:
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
        default:
            break;
    }
}

}  // namespace

int RunWindowed(Engine& engine, Window& window, const std::function<bool()>& keepRunning) {
    using Clock = std::chrono::steady_clock;
    InputSystem& input =
        InputSystem::Of(engine);  // before any frame: adding a system mid-frame is unsafe
    Renderer* renderer = engine.GetSystem<Renderer>();
    auto last = Clock::now();
    auto deadline = last;
    bool first = true;
    double meanDt = 1.0 / 60.0;  // smoothed real frame time
    while (!engine.QuitRequested() && (!keepRunning || keepRunning())) {
        if (!window.PumpEvents([&](const WindowEvent& e) { Forward(e, renderer); }))
            break;
        glm::ivec2 size = window.PixelSize();
        if (size.x > 0 && size.y > 0)
            Screen::SetSize(size.x, size.y);
        window.SetCursorLocked(input.cursorLock == CursorLockMode::Locked && window.HasFocus());
        window.SetCursorVisible(input.cursorVisible);

        auto now = Clock::now();
        double dt = first ? 1.0 / 60.0 : std::chrono::duration<double>(now - last).count();
        // Offscreen runs are for screenshots and checks: frame N is always the same moment of
        // play, however slowly the software renderer draws.
        if (window.Offscreen())
            dt = 1.0 / 60.0;
        last = now;
        first = false;
        meanDt += (dt - meanDt) * 0.1;

        Input::BeginFrame(float(dt));
        auto frameStart = Clock::now();
        engine.RunOneFrame(dt);
        if (renderer) {
            renderer->Timings().engineFrameMs =
                std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
        }
        window.SwapBuffers();

        // Some drivers (Xvfb, offscreen) accept vsync but never wait: frames faster than any
        // display refreshes mean the loop has to pace itself.
        bool vsyncPaces = window.Vsync() && !window.Offscreen() && meanDt > 0.004;
        int fps = engine.TargetFrameRate();
        if (fps <= 0 && !vsyncPaces)
            fps = 60;
        if (fps > 0 && !window.Offscreen()) {
            auto period = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / fps));
            deadline += period;
            auto after = Clock::now();
            if (deadline < after - period)
                deadline = after;  // far behind: do not try to catch up with a burst of frames
            std::this_thread::sleep_until(deadline);
        }
    }
    return engine.FatalError().empty() ? 0 : 1;
}

}  // namespace bb
