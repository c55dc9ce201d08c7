// Overlay text and the frame time graph.
#include "platform/render/DebugOverlay.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/render/Draw2D.h"
#include "platform/render/TextRenderer.h"

namespace bb {

// Keeps the latest frame times in a ring and shows them, with timings and counts passed in by the
// caller, as a text panel with a bar graph. RecordFrame stores milliseconds and overwrites the
// oldest entry once the ring is full; the average, the frame rate and the graph all read that
// ring. Draw builds the text first, because its measured size decides the panel's size, and that
// in turn decides where the panel fits among the rectangles to avoid.
void DebugOverlay::RecordFrame(double seconds) {
    frames_[size_t(next_)] = float(seconds * 1000.0);
    next_ = (next_ + 1) % kHistory;
    count_ = std::min(count_ + 1, kHistory);
}

double DebugOverlay::FrameMs() const {
    if (count_ == 0)
        return 0;
    double sum = 0;
    for (int i = 0; i < count_; ++i)
        sum += frames_[size_t(i)];
    return sum / count_;
}

// Taken from the mean frame time, not from the mean of each frame's rate: frames of 10 and 30 ms
// average 20 ms and give 50 fps, where averaging the rates would give about 67.
double DebugOverlay::Fps() const {
    double ms = FrameMs();
    return ms > 0 ? 1000.0 / ms : 0;
}

namespace {
// A negative time means there is no measurement. The dash is padded to the five characters of
// "%5.2f" to hold the column's width.
std::string Ms(double v) {
    if (v < 0)
        return "  -  ";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%5.2f", v);
    return buf;
}
}  // namespace

std::string DebugOverlay::Text(const FrameTimings& t, const RenderStats& s, glm::ivec2 size) const {
    char line[160];
    std::ostringstream out;
    std::snprintf(line, sizeof line, "%5.1f fps   frame %s ms   %dx%d\n", Fps(),
                  Ms(FrameMs()).c_str(), size.x, size.y);
    out << line;
    // Missing timings are negative and count as 0 here, so that they do not inflate the remainder.
    // With an engine frame of 10 ms, physics 2, navigation -1 and rendering 3, known is 5 and
    // logic comes out as 5. With neither a logic nor an engine time, logic is -1 and prints as a
    // dash.
    double known = std::max(0.0, t.physicsMs) + std::max(0.0, t.navigationMs) + s.cpuMs;
    double logic = t.logicMs >= 0         ? t.logicMs
                   : t.engineFrameMs >= 0 ? std::max(0.0, t.engineFrameMs - known)
                                          : -1;
    out << "physics " << Ms(t.physicsMs) << "  navigation " << Ms(t.navigationMs) << "\n";
    out << "logic   " << Ms(logic) << "  rendering  " << Ms(s.cpuMs) << "\n";
    // Short lines keep the panel narrow enough for the free side of the menu.
    std::snprintf(line, sizeof line, "objects %lld   cameras %d   draws %d\n",
                  static_cast<long long>(s.objects), s.cameras, s.drawCalls);
    out << line;
    std::snprintf(line, sizeof line, "chunks %d/%d   faces %lld\n", s.chunksDrawn, s.chunksTotal,
                  static_cast<long long>(s.facesDrawn));
    out << line;
    std::snprintf(line, sizeof line, "boxes %d   particles %d", s.boxesDrawn, s.particles);
    out << line;
    if (!hideKey.empty())
        out << "\n" << hideKey << " hides this";
    return out.str();
}

namespace {
constexpr float kPad = 8, kFontSize = 14, kGraphHeight = 40;

float OverlapArea(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    // Both sides are tested because two negative spans, from rectangles apart on both axes, would
    // multiply to a positive area.
    return w > 0 && h > 0 ? w * h : 0;
}
}  // namespace

// Tries the bottom corners, then the top ones, then the middle of each side, and takes the first
// spot that covers nothing in avoid. If all six overlap something, the least covered wins.
Rect DebugOverlay::Place(Vec2 panel, Vec2 screen, const std::vector<Rect>& avoid, float margin) {
    const float left = margin, right = screen.x - margin - panel.x;
    const float bottom = margin, top = screen.y - margin - panel.y;
    const float middle = (screen.y - panel.y) * 0.5f;
    const Rect corners[6] = {{left, bottom, panel.x, panel.y}, {right, bottom, panel.x, panel.y},
                             {left, top, panel.x, panel.y},    {right, top, panel.x, panel.y},
                             {left, middle, panel.x, panel.y}, {right, middle, panel.x, panel.y}};
    Rect best = corners[0];
    float bestCovered = -1;
    for (const Rect& corner : corners) {
        float covered = 0;
        for (const Rect& r : avoid)
            covered += OverlapArea(corner, r);
        if (covered == 0)
            return corner;
        // A negative bestCovered means no spot has been measured yet. The strict comparison keeps
        // the earlier spot on a tie: areas of 300, 120 and 120 pick the second.
        if (bestCovered < 0 || covered < bestCovered) {
            best = corner;
            bestCovered = covered;
        }
    }
    return best;
}

Vec2 DebugOverlay::PanelSize(TextRenderer& text, const std::string& body) {
    const Vec2 extent = text.Measure(body, kFontSize);
    // Two pixels of width per recorded frame, and three pads of height: under the graph, between
    // graph and text, and above the text. Draw lays its contents out by the same sums, so change
    // them together.
    return Vec2(std::max(extent.x, float(kHistory) * 2) + kPad * 2,
                extent.y + kGraphHeight + kPad * 3);
}

void DebugOverlay::Draw(Draw2D& out, TextRenderer& text, const FrameTimings& timings,
                        const RenderStats& stats, glm::ivec2 size,
                        const std::vector<Rect>& avoid) const {
    if (!visible)
        return;
    std::string body = Text(timings, stats, size);
    const Vec2 extent = text.Measure(body, kFontSize);
    const Rect panel = Place(PanelSize(text, body), Vec2(size), avoid, kPad);
    out.DrawRect(panel, Color(0.04f, 0.05f, 0.08f, 0.72f));

    TextStyle style;
    style.size = kFontSize;
    style.color = Color(0.92f, 0.95f, 1.0f, 1);
    text.Draw(out, body,
              Rect{panel.x + kPad, panel.y + kGraphHeight + kPad * 2, extent.x, extent.y}, style);

    // Frame times, oldest on the left; the line marks 60 frames per second.
    const float graphH = kGraphHeight;
    Rect graph{panel.x + kPad, panel.y + kPad, float(kHistory) * 2, graphH};
    out.DrawRect(graph, Color(1, 1, 1, 0.06f));
    const float fullMs = 33.3f;
    for (int i = 0; i < count_; ++i) {
        // Steps back count_ entries from the next slot to write; adding kHistory keeps the left
        // side of % from going negative. If kHistory were 100, a full ring with next_ at 5 would
        // start at slot 5, the oldest.
        int idx = (next_ - count_ + i + kHistory) % kHistory;
        float ms = frames_[size_t(idx)];
        // Bars reach full height at 33.3 ms and are cut off there, so 16.67 ms stands about 20 of
        // the 40 pixels high.
        float h = std::min(ms / fullMs, 1.0f) * graphH;
        // The green limit sits a little above 16.67 ms, so small jitter around 60 frames per
        // second does not change the colour.
        Color c = ms <= 17.5f ? Color(0.35f, 0.85f, 0.4f, 0.9f)
                  : ms <= 34  ? Color(0.95f, 0.8f, 0.25f, 0.9f)
                              : Color(0.95f, 0.3f, 0.25f, 0.9f);
        out.DrawRect(Rect{graph.x + float(i) * 2, graph.y, 2, std::max(h, 1.0f)}, c);
    }
    out.DrawRect(Rect{graph.x, graph.y + graphH * (16.67f / fullMs), graph.width, 1},
                 Color(1, 1, 1, 0.35f));
}

}  // namespace bb
