// The F3 overlay: frames per second, frame time graph, engine phase times, object and draw counts.
#pragma once

#include <array>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/FrameStats.h"

namespace bb {

class Draw2D;
class TextRenderer;

class DebugOverlay {
  public:
    bool visible = false;
    void Toggle() { visible = !visible; }
    /// Notes the real time since the previous frame.
    void RecordFrame(double seconds);
    double Fps() const;
    /// Mean frame time over the recent frames, in milliseconds.
    double FrameMs() const;
    /// The text lines the overlay shows (also for logs and tests).
    std::string Text(const FrameTimings& timings, const RenderStats& stats, glm::ivec2 size) const;
    void Draw(Draw2D& out, TextRenderer& text, const FrameTimings& timings,
              const RenderStats& stats, glm::ivec2 size) const;

  private:
    static constexpr int kHistory = 120;
    std::array<float, kHistory> frames_{};  // milliseconds, ring
    int next_ = 0;
    int count_ = 0;
};

}  // namespace bb
