// The desktop frame loop: events in, one engine frame with measured real time, the picture out.
#pragma once

#include <functional>

namespace bb {

class Engine;
class Window;

/// Runs frames until the window closes, the engine quits or keepRunning() says no. Each frame:
/// pump the window's events into the input registry (F3 toggles the renderer's overlay), keep
/// the screen size and cursor lock in step, run Engine::RunOneFrame with the real time passed,
/// show the frame. Paced by vsync, and by the engine's target frame rate (60 when vsync is off
/// or does not wait) by sleeping, never spinning. Returns 0, or 1 when the run stopped on an
/// error. The engine's renderer, if it has one, gets the frame's time in Timings().
int RunWindowed(Engine& engine, Window& window, const std::function<bool()>& keepRunning = {});

}  // namespace bb
