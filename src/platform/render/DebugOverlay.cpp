// Overlay text and the frame time graph.
#include "platform/render/DebugOverlay.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/render/Draw2D.h"
#include "platform/render/TextRenderer.h"

namespace bb {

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

double DebugOverlay::Fps() const {
    double ms = FrameMs();
    return ms > 0 ? 1000.0 / ms : 0;
}

namespace {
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
    double known = std::max(0.0, t.physicsMs) + std::max(0.0, t.navigationMs) + s.cpuMs;
    double logic = t.logicMs >= 0         ? t.logicMs
                   : t.engineFrameMs >= 0 ? std::max(0.0, t.engineFrameMs - known)
                                          : -1;
    out << "physics " << Ms(t.physicsMs) << "  navigation " << Ms(t.navigationMs) << "\n";
    out << "logic   " << Ms(logic) << "  rendering  " << Ms(s.cpuMs) << "\n";
    std::snprintf(line, sizeof line, "objects %lld   cameras %d   draw calls %d\n",
                  static_cast<long long>(s.objects), s.cameras, s.drawCalls);
    out << line;
    std::snprintf(line, sizeof line, "chunks %d/%d   faces %lld   boxes %d   particles %d",
                  s.chunksDrawn, s.chunksTotal, static_cast<long long>(s.facesDrawn), s.boxesDrawn,
                  s.particles);
    out << line;
    return out.str();
}

void DebugOverlay::Draw(Draw2D& out, TextRenderer& text, const FrameTimings& timings,
                        const RenderStats& stats, glm::ivec2 size) const {
    if (!visible)
        return;
    const float pad = 8, fontSize = 14;
    std::string body = Text(timings, stats, size);
    Vec2 extent = text.Measure(body, fontSize);
    float graphH = 40;
    float width = std::max(extent.x, float(kHistory) * 2) + pad * 2;
    float height = extent.y + graphH + pad * 3;
    Rect panel{pad, float(size.y) - pad - height, width, height};
    out.DrawRect(panel, Color(0.04f, 0.05f, 0.08f, 0.72f));

    TextStyle style;
    style.size = fontSize;
    style.color = Color(0.92f, 0.95f, 1.0f, 1);
    text.Draw(out, body, Rect{panel.x + pad, panel.y + graphH + pad * 2, extent.x, extent.y},
              style);

    // Frame times, oldest on the left; the line marks 60 frames per second.
    Rect graph{panel.x + pad, panel.y + pad, float(kHistory) * 2, graphH};
    out.DrawRect(graph, Color(1, 1, 1, 0.06f));
    const float fullMs = 33.3f;
    for (int i = 0; i < count_; ++i) {
        int idx = (next_ - count_ + i + kHistory) % kHistory;
        float ms = frames_[size_t(idx)];
        float h = std::min(ms / fullMs, 1.0f) * graphH;
        Color c = ms <= 17.5f ? Color(0.35f, 0.85f, 0.4f, 0.9f)
                  : ms <= 34  ? Color(0.95f, 0.8f, 0.25f, 0.9f)
                              : Color(0.95f, 0.3f, 0.25f, 0.9f);
        out.DrawRect(Rect{graph.x + float(i) * 2, graph.y, 2, std::max(h, 1.0f)}, c);
    }
    out.DrawRect(Rect{graph.x, graph.y + graphH * (16.67f / fullMs), graph.width, 1},
                 Color(1, 1, 1, 0.35f));
}

}  // namespace bb
