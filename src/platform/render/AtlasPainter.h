// Shared tools of the tile painters: colours, hashed noise and a 16×16 pixel painter.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/Atlas.h"

namespace bb::atlas {

struct Rgba {
    uint8_t r, g, b, a;
};

constexpr Rgba Hex(uint32_t rgb, uint8_t a = 255) {
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), a};
}

inline Rgba Scale(Rgba c, float k) {
    auto ch = [k](uint8_t v) { return uint8_t(std::clamp(float(v) * k, 0.0f, 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

inline Rgba Mix(Rgba a, Rgba b, float t) {
    auto ch = [t](uint8_t x, uint8_t y) { return uint8_t(float(x) + (float(y) - float(x)) * t); };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

// Hash noise in [0, 1): the same pixels on every run and machine.
inline float Noise(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffffff) / float(0x1000000);
}

// Noise smoothed over a wrapped 16×16 neighbourhood: blotches instead of single pixels.
inline float Blotch(int x, int y, uint32_t seed, int cell) {
    float fx = float(x) / float(cell), fy = float(y) / float(cell);
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    int n = TileSize / cell;
    auto at = [&](int i, int j) { return Noise(((i % n) + n) % n, ((j % n) + n) % n, seed); };
    float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return a + (b - a) * ty;
}

struct Vec2Int {
    int x, y;
};

class Painter {
  public:
    explicit Painter(uint8_t* px) : px_(px) {}
    void Set(int x, int y, Rgba c) {
        if (x < 0 || y < 0 || x >= TileSize || y >= TileSize)
            return;
        uint8_t* p = px_ + (y * TileSize + x) * 4;
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    Rgba Get(int x, int y) const {
        const uint8_t* p = px_ + (y * TileSize + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    template <class Fn>
    void Each(Fn&& fn) {
        for (int y = 0; y < TileSize; ++y)
            for (int x = 0; x < TileSize; ++x)
                Set(x, y, fn(x, y));
    }
    void Box(int x0, int y0, int x1, int y1, Rgba c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                Set(x, y, c);
    }

  private:
    uint8_t* px_;
};

// Picks from a palette (darkest first) by noise, biased by blotches so that shades clump.
template <size_t N>
Rgba Pick(const Rgba (&palette)[N], int x, int y, uint32_t seed, float clump = 0.5f) {
    float v = Noise(x, y, seed) * (1 - clump) + Blotch(x, y, seed + 7, 4) * clump;
    size_t i = std::min(N - 1, size_t(v * float(N)));
    return palette[i];
}

inline void Speckled(Painter& p, const Rgba base, uint32_t seed, float spread) {
    p.Each([&](int x, int y) {
        float n = Noise(x, y, seed);
        float k = 1.0f + spread * (n < 0.33f ? -1.0f : n < 0.8f ? 0.0f : 1.0f);
        return Scale(base, k);
    });
}

inline Painter TileOf(AtlasImage& atlas, Tile t) {
    return Painter(atlas.rgba.data() + int(t) * TileSize * TileSize * 4);
}

/// Block tiles (terrain, wood, stone, wool).
void PaintBlockTiles(AtlasImage& atlas);
/// Creature, player and item tiles.
void PaintModelTiles(AtlasImage& atlas);
/// Icons for the UI (hearts, coins, items), on transparent ground.
void PaintIconTiles(AtlasImage& atlas);

}  // namespace bb::atlas
