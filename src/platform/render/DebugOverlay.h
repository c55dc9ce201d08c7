// The F3 overlay: frames per second, frame time graph, engine phase times, object and draw counts.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/FrameStats.h"
#include "platform/ui/Rect.h"

namespace bb {

class Draw2D;
class TextRenderer;

class DebugOverlay {
  public:
    bool visible = false;
    /// The key that hides the overlay as players read it ("F3"); its last line names it.
    std::string hideKey;
    void Toggle() { visible = !visible; }
    /// Notes the real time since the previous frame.
    void RecordFrame(double seconds);
    double Fps() const;
    /// Mean frame time over the recent frames, in milliseconds.
    double FrameMs() const;
    /// The text lines the overlay shows (also for logs and tests).
    std::string Text(const FrameTimings& timings, const RenderStats& stats, glm::ivec2 size) const;
    /// Draws the overlay in a corner that covers none of `avoid` (the game's UI on screen).
    void Draw(Draw2D& out, TextRenderer& text, const FrameTimings& timings,
              const RenderStats& stats, glm::ivec2 size, const std::vector<Rect>& avoid) const;
    /// The place of a `panel`-sized box on `screen`, `margin` in from the edges: the first of
    /// the corners (bottom left, bottom right, top left, top right) and the middles of the left
    /// and right edges that overlaps none of `avoid`, else the one that overlaps them least.
    static Rect Place(Vec2 panel, Vec2 screen, const std::vector<Rect>& avoid, float margin);
    /// Width and height of the overlay's panel around `body` (its Text) and the graph.
    static Vec2 PanelSize(TextRenderer& text, const std::string& body);

  private:
    static constexpr int kHistory = 120;
    std::array<float, kHistory> frames_{};  // milliseconds, ring
    int next_ = 0;
    int count_ = 0;
};

}  // namespace bb
