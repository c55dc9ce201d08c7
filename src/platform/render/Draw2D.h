// Screen-space drawing in pixels (origin bottom-left, Y up): rectangles, atlas tiles, fills,
// glyphs. Batched into as few draws as the textures allow. No GL in this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Atlas.h"
#include "platform/ui/Rect.h"

namespace bb {

class Draw2D {
  public:
    Draw2D();
    ~Draw2D();
    Draw2D(const Draw2D&) = delete;
    Draw2D& operator=(const Draw2D&) = delete;
    bool Init(std::string& error);

    /// Starts a batch over a viewport of `size` pixels; atlasTexture is the tile array.
    void Begin(glm::ivec2 size, unsigned atlasTexture);
    /// Draws what is batched.
    void End();
    glm::ivec2 Size() const { return size_; }

    void DrawRect(const Rect& r, const Color& c);
    /// An outline `thickness` pixels wide inside the rectangle.
    void DrawFrame(const Rect& r, float thickness, const Color& c);
    /// Top colour fading to bottom colour.
    void DrawGradient(const Rect& r, const Color& top, const Color& bottom);
    /// An atlas tile stretched over the rectangle, multiplied by `c`, turned counter-clockwise
    /// by `quarterTurns` quarters.
    void DrawTile(const Rect& r, Tile tile, const Color& c, int quarterTurns = 0);
    /// The left `amount` (0..1) of a rectangle (or of the tile over it when tile >= 0).
    void DrawHorizontalFill(const Rect& r, float amount, const Color& c, int tile = -1);
    /// The bottom `amount` (0..1) of a rectangle.
    void DrawVerticalFill(const Rect& r, float amount, const Color& c, int tile = -1);
    /// A pie of `amount` (0..1) of the rectangle, clockwise from the top (cool-down rings).
    void DrawRadialFill(const Rect& r, float amount, const Color& c, int tile = -1);
    /// A glyph quad from the font texture; uv0 is the top-left texel corner.
    void DrawGlyph(const Rect& r, Vec2 uv0, Vec2 uv1, const Color& c, unsigned fontTexture);

    int DrawCalls() const { return drawCalls_; }

  private:
    struct Vertex {
        float x, y, u, v, layer, mode;
        uint8_t rgba[4];
    };
    void Push(float x, float y, float u, float v, float layer, float mode, const Color& c);
    void Quad(const Rect& r, Vec2 uv0, Vec2 uv1, float layer, float mode, const Color& top,
              const Color& bottom);
    void Flush();

    std::vector<Vertex> vertices_;
    glm::ivec2 size_{1, 1};
    unsigned atlas_ = 0, font_ = 0;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    int drawCalls_ = 0;
};

}  // namespace bb
