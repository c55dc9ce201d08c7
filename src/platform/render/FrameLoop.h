// The windowed frame loop: events in, one engine frame with measured real time, the picture out.
#pragma once

#include <chrono>
#include <functional>

namespace bb {

class Engine;
class Renderer;
class Window;

/// The frames of a windowed run, one at a time, for a host that loops (the desktop) or one that
/// is called back once per displayed frame (a browser). Each Step: pump the window's events into
/// the input registry (F3 toggles the renderer's overlay), keep the screen size and cursor lock
/// in step, run Engine::RunOneFrame with the real time passed and show the frame. The engine's
/// renderer, if it has one, gets the frame's time in Timings().
class WindowedFrames {
  public:
    WindowedFrames(Engine& engine, Window& window);
    /// One frame; false (and no frame) once the window has been closed.
    bool Step();
    /// Sleeps until the next frame is due: paced by vsync, and by the engine's target frame rate
    /// (60 when vsync is off or does not wait), never spinning.
    void Pace();
    /// Every frame advances the game by 1/60 s whatever time it took, as offscreen runs do.
    void SetFixedStep(bool fixed) { fixedStep_ = fixed; }

  private:
    using Clock = std::chrono::steady_clock;
    Engine& engine_;
    Window& window_;
    Renderer* renderer_;
    Clock::time_point last_;
    Clock::time_point deadline_;
    bool first_ = true;
    bool fixedStep_ = false;
    double meanDt_ = 1.0 / 60.0;  // smoothed real frame time
};

/// The player's frame cap (settings: video.frame_cap) for windowed frames: it takes the place of
/// the engine's target frame rate; 0 leaves the pace to vsync (240 at most when vsync does not
/// wait).
void SetFrameCap(int fps);
int FrameCap();

/// Runs frames until the window closes, the engine quits or keepRunning() says no. Returns 0, or
/// 1 when the run stopped on an error. In a browser the page's animation frames drive the loop
/// and this call does not return.
int RunWindowed(Engine& engine, Window& window, const std::function<bool()>& keepRunning = {});

}  // namespace bb
