// The block tiles: grass, dirt, stone, wood, leaves, glass, water, bricks, wool and the rest.
#include "platform/render/AtlasPainter.h"

namespace bb::atlas {
namespace {

// Palettes run from dark to light because Pick maps low noise to low indices. Keep four entries:
// PaintTopOverSide takes an array of exactly four, and planks and log sides clamp to index 3.
const Rgba kGrass[] = {Hex(0x4a7d2e), Hex(0x568c35), Hex(0x62993c), Hex(0x6fa745)};
const Rgba kDirt[] = {Hex(0x5e4129), Hex(0x735034), Hex(0x86603e), Hex(0x97704a)};
const Rgba kStone[] = {Hex(0x6b6b6b), Hex(0x7b7b7b), Hex(0x858585), Hex(0x8f8f8f)};
const Rgba kSand[] = {Hex(0xcfc07c), Hex(0xdacd8a), Hex(0xe2d596), Hex(0xe9dea6)};
const Rgba kLeaves[] = {Hex(0x2c6a1e), Hex(0x387d26), Hex(0x458f2e), Hex(0x55a238)};
const Rgba kWood[] = {Hex(0x8d6a3a), Hex(0xa07b45), Hex(0xad8850), Hex(0xba955b)};
const Rgba kBark[] = {Hex(0x3f2c18), Hex(0x4d3720), Hex(0x5c4429), Hex(0x6a5032)};

void PaintDirt(Painter& p, uint32_t seed) {
    p.Each([&](int x, int y) {
        Rgba c = Pick(kDirt, x, y, seed);
        if (Noise(x, y, seed + 3) > 0.94f)
            c = Hex(0x9a8a78);  // a pebble
        return c;
    });
}

// PaintDirt fills the whole tile, so it must run before the fringe is laid over it.
void PaintTopOverSide(Painter& p, const Rgba (&top)[4], uint32_t seed) {
    PaintDirt(p, seed);
    for (int x = 0; x < TileSize; ++x) {
        // Noise of 0.5 gives 2 + int(1.5) = 3: rows 0 to 2 take the top colour and row 3 its
        // darkened edge. The depth is at most 4, or 6 with the extra 2.
        int depth = 2 + int(Noise(x, 0, seed + 11) * 3.0f);  // a ragged fringe
        if (Noise(x, 1, seed + 12) > 0.8f)
            depth += 2;
        for (int y = 0; y < depth; ++y)
            p.Set(x, y, Pick(top, x, y, seed + 5));
        p.Set(x, depth, Scale(Pick(top, x, depth, seed + 5), 0.7f));
    }
}

void PaintCobblestone(Painter& p, uint32_t seed) {
    // Voronoi cells on a wrapped grid: rounded stones with dark mortar.
    Vec2Int pts[9];
    // Nine stone centres near 2, 7 and 12 on each axis, each moved by -1, 0 or 1.
    for (int i = 0; i < 9; ++i) {
        int cx = (i % 3) * 5 + 2, cy = (i / 3) * 5 + 2;
        pts[i] = {cx + int(Noise(i, 0, seed) * 3) - 1, cy + int(Noise(i, 1, seed) * 3) - 1};
    }
    p.Each([&](int x, int y) {
        int best = 1 << 20, second = 1 << 20, id = 0;
        for (int i = 0; i < 9; ++i) {
            // Each centre is also tested one tile away in all directions, so a stone cut by the
            // tile edge continues on the opposite side with the same id and shade.
            for (int oy = -16; oy <= 16; oy += 16) {
                for (int ox = -16; ox <= 16; ox += 16) {
                    int dx = x - pts[i].x - ox, dy = y - pts[i].y - oy;
                    int d = dx * dx + dy * dy;
                    if (d < best) {
                        second = best;
                        best = d;
                        id = i;
                    } else if (d < second) {
                        second = d;
                    }
                }
            }
        }
        // The difference falls to 0 on the border between two stones. Squared distances 4 and 8
        // give 0.83, which is mortar; 4 and 9 give 1, which is stone.
        float edge = std::sqrt(float(second)) - std::sqrt(float(best));
        if (edge < 0.9f)
            return Hex(0x3e3e3e);
        float shade = 0.85f + 0.3f * Noise(id, 5, seed) + (edge > 2.5f ? 0.08f : 0.0f);
        if (Noise(x, y, seed + 9) > 0.85f)
            shade -= 0.1f;
        return Scale(Hex(0x7a7a7a), shade);
    });
}

void PaintPlanks(Painter& p, uint32_t seed) {
    p.Each([&](int x, int y) {
        int board = y / 4;
        // End joints fall at x = 3, 10, 1 and 8 for boards 0 to 3, so none line up.
        int seam = (board * 7 + 3) % 16;
        if (y % 4 == 3)
            return Hex(0x5e4524);
        if (x == seam)
            return Hex(0x6b4f2a);
        // x / 3 holds the noise for three pixels, which draws the grain along the board.
        float grain = Noise(x / 3, y, seed + uint32_t(board)) * 0.6f + Noise(x, y, seed) * 0.4f;
        size_t i = std::min<size_t>(3, size_t(grain * 4));
        return Scale(kWood[i], board % 2 ? 0.96f : 1.0f);
    });
}

void PaintLogTop(Painter& p) {
    p.Each([&](int x, int y) {
        float dx = float(x) - 7.5f, dy = float(y) - 7.5f;
        // Blends square and round distance, so the rings get soft corners. At (0, 7) r is about
        // 7.5, which is bark; at (1, 7) it is about 6.5, which is wood.
        float r = std::max(std::abs(dx), std::abs(dy)) * 0.6f + std::sqrt(dx * dx + dy * dy) * 0.4f;
        if (r > 6.8f)
            return Pick(kBark, x, y, 41);
        // Noise shifts a pixel by up to 0.6 of a ring, which frays the ring edges.
        int ring = int(r * 0.9f + Noise(x, y, 42) * 0.6f);
        return ring % 2 ? Hex(0xa88a55) : Hex(0xc2a56b);
    });
}

void PaintBrick(Painter& p, uint32_t seed) {
    p.Each([&](int x, int y) {
        int row = y / 4;
        int offset = row % 2 ? 4 : 0;
        if (y % 4 == 3 || (x + offset) % 8 == 7)
            return Scale(Hex(0xb3aa9c), 0.92f + 0.1f * Noise(x, y, seed));
        // A shifted course touches three bricks, hence the factor 3: course 1 has ids 3 to 5 and
        // course 2 starts at 6, so no two courses share an id.
        int brick = ((x + offset) / 8) + row * 3;
        float shade = 0.88f + 0.22f * Noise(brick, row, seed + 1);
        if (Noise(x, y, seed + 2) > 0.8f)
            shade *= 0.9f;
        if (y % 4 == 0)
            shade *= 1.08f;  // the lit upper edge of each brick
        return Scale(Hex(0x9c4636), shade);
    });
}

void PaintStoneBricks(Painter& p, uint32_t seed) {
    p.Each([&](int x, int y) {
        int row = y / 8;
        int offset = row % 2 ? 8 : 0;
        // Tested before the highlight, or the bright top row would cut through the vertical joint.
        if (y % 8 == 7 || (x + offset) % 16 == 15)
            return Hex(0x4c4c4c);
        Rgba c = Pick(kStone, x, y, seed);
        if (y % 8 == 0 || (x + offset) % 16 == 0)
            c = Scale(c, 1.12f);
        return c;
    });
}

void PaintWater(Painter& p) {
    p.Each([&](int x, int y) {
        // Two sines in different directions cross, so crests and troughs come as patches instead
        // of plain stripes.
        float wave = std::sin(float(x) * 0.8f + float(y) * 0.4f) +
                     std::sin(float(y) * 1.3f - float(x) * 0.3f);
        Rgba c = Hex(0x2f62c8, 178);
        if (wave > 1.2f)
            c = Hex(0x5b8ae0, 178);
        else if (wave < -1.1f)
            c = Hex(0x264fa8, 188);
        if (Noise(x, y, 61) > 0.96f)
            c = Hex(0x9ec0f4, 170);
        return c;
    });
}

void PaintGlass(Painter& p) {
    p.Each([&](int x, int y) {
        bool frame = x == 0 || y == 0 || x == 15 || y == 15;
        if (frame)
            return (x + y) % 5 == 0 ? Hex(0xd8eef4, 255) : Hex(0xbfe0ea, 255);
        // Two diagonal glints on a nearly clear pane.
        int d = x - y;
        // d is constant along a diagonal: (8, 4) gives 4, the bright glint, and (8, 11) gives -3,
        // the faint one.
        if ((d == 4 || d == 5) && x < 11)
            return Hex(0xffffff, 150);
        if (d == -3 && x > 6)
            return Hex(0xffffff, 110);
        return Hex(0xd6f0ff, 40);
    });
}

void PaintLeaves(Painter& p, uint32_t seed) {
    p.Each([&](int x, int y) {
        Rgba c = Pick(kLeaves, x, y, seed, 0.3f);
        float hole = Noise(x, y, seed + 1) * 0.7f + Blotch(x, y, seed + 2, 4) * 0.3f;
        // Only alpha is cleared; the green stays, so averaging a hole with its neighbours brings
        // in no foreign colour.
        if (hole > 0.78f)
            c.a = 0;
        return c;
    });
}

}  // namespace

void PaintBlockTiles(AtlasImage& atlas) {
    auto tile = [&](Tile t) { return TileOf(atlas, t); };
    {
        Painter p = tile(Tile::Plain);
        p.Each([](int, int) { return Hex(0xffffff); });
    }
    {
        Painter p = tile(Tile::Cloth);
        p.Each([](int x, int y) {
            float n = Noise(x, y, 3);
            float k = (x + y) % 4 == 0 ? 0.93f : 1.0f;
            return Scale(Hex(0xf2f2f2), k * (n > 0.85f ? 0.92f : n < 0.1f ? 1.04f : 1.0f));
        });
    }
    {
        Painter p = tile(Tile::GrassTop);
        p.Each([](int x, int y) {
            Rgba c = Pick(kGrass, x, y, 21, 0.35f);
            if (Noise(x, y, 22) > 0.93f)
                c = Hex(0x86bd55);  // bright blades
            return c;
        });
    }
    {
        Painter p = tile(Tile::GrassSide);
        PaintTopOverSide(p, kGrass, 23);
    }
    {
        Painter p = tile(Tile::Dirt);
        // The same seed as GrassSide, so the dirt under the grass fringe matches this tile pixel
        // for pixel.
        PaintDirt(p, 23);
    }
    {
        Painter p = tile(Tile::Stone);
        p.Each([](int x, int y) {
            Rgba c = Pick(kStone, x, y, 31, 0.55f);
            // x / 2 makes pairs of pixels share a value, so cracks are short dashes, not dots.
            float crack = Noise(x / 2, y, 32);
            if (crack > 0.93f)
                c = Hex(0x5a5a5a);
            return c;
        });
    }
    {
        Painter p = tile(Tile::Cobblestone);
        PaintCobblestone(p, 33);
    }
    {
        Painter p = tile(Tile::Planks);
        PaintPlanks(p, 35);
    }
    {
        Painter p = tile(Tile::LogSide);
        p.Each([](int x, int y) {
            // The x-only noise makes vertical streaks and y / 3 varies them every three rows: 0.5
            // and 0.9 give 0.66, index 2.
            float col = Noise(x, 0, 37) * 0.6f + Noise(x, y / 3, 38) * 0.4f;
            size_t i = std::min<size_t>(3, size_t(col * 4));
            if ((x == 4 || x == 11) && Noise(x, y, 39) > 0.4f)
                i = 0;  // deep furrows
            return kBark[i];
        });
    }
    {
        Painter p = tile(Tile::LogTop);
        PaintLogTop(p);
    }
    {
        Painter p = tile(Tile::Leaves);
        PaintLeaves(p, 43);
    }
    {
        Painter p = tile(Tile::Glass);
        PaintGlass(p);
    }
    {
        Painter p = tile(Tile::Sand);
        p.Each([](int x, int y) { return Pick(kSand, x, y, 45, 0.3f); });
    }
    {
        Painter p = tile(Tile::Brick);
        PaintBrick(p, 47);
    }
    {
        Painter p = tile(Tile::Water);
        PaintWater(p);
    }
    // Both snow tiles use this palette, so the fringe matches the top.
    const Rgba snow[] = {Hex(0xdfe7ee), Hex(0xeaf0f5), Hex(0xf3f7fa), Hex(0xfbfdff)};
    {
        Painter p = tile(Tile::Snow);
        p.Each([&](int x, int y) { return Pick(snow, x, y, 51, 0.4f); });
    }
    {
        Painter p = tile(Tile::SnowSide);
        PaintTopOverSide(p, snow, 53);
    }
    {
        Painter p = tile(Tile::Gravel);
        const Rgba g[] = {Hex(0x5e5856), Hex(0x766f6b), Hex(0x8a8380), Hex(0x9d9592)};
        // A high clump lets the blotches outweigh the single-pixel noise, which gives pebble-sized
        // lumps.
        p.Each([&](int x, int y) { return Pick(g, x, y, 55, 0.75f); });
    }
    {
        Painter p = tile(Tile::Bedrock);
        const Rgba g[] = {Hex(0x1e1e1e), Hex(0x3a3a3a), Hex(0x575757), Hex(0x7a7a7a)};
        p.Each([&](int x, int y) { return Pick(g, x, y, 57, 0.8f); });
    }
    {
        Painter p = tile(Tile::StoneBricks);
        PaintStoneBricks(p, 59);
    }
    {
        Painter p = tile(Tile::Obsidian);
        const Rgba g[] = {Hex(0x0e0a16), Hex(0x150f22), Hex(0x1d1530), Hex(0x3a2a5c)};
        p.Each([&](int x, int y) { return Pick(g, x, y, 63, 0.6f); });
    }
    {
        Painter p = tile(Tile::Glowstone);
        const Rgba g[] = {Hex(0x9c6a2a), Hex(0xd49a3c), Hex(0xf2c660), Hex(0xffe8a0)};
        p.Each([&](int x, int y) { return Pick(g, x, y, 65, 0.7f); });
    }
    {
        Painter p = tile(Tile::HaySide);
        p.Each([](int x, int y) {
            if (y == 3 || y == 4 || y == 11 || y == 12)
                return (x % 3 == 0) ? Hex(0x7a3c1c) : Hex(0x8e4a22);
            float n = Noise(x, y / 4, 67);
            return n > 0.6f ? Hex(0xd9b43a) : n > 0.25f ? Hex(0xc69e2c) : Hex(0xae8822);
        });
    }
    {
        Painter p = tile(Tile::HayTop);
        p.Each([](int x, int y) {
            float n = Noise(x, y, 69);
            return n > 0.6f ? Hex(0xd9b43a) : n > 0.2f ? Hex(0xbf9a2a) : Hex(0x9c7a1e);
        });
    }
    const std::pair<Tile, Rgba> wool[] = {
        {Tile::WoolWhite, Hex(0xe9ecec)}, {Tile::WoolRed, Hex(0xa12722)},
        {Tile::WoolBlue, Hex(0x35399d)},  {Tile::WoolYellow, Hex(0xf8c527)},
        {Tile::WoolGreen, Hex(0x546d1b)}, {Tile::WoolBlack, Hex(0x16161b)},
    };
    for (auto& [t, c] : wool) {
        Painter p = tile(t);
        // Older C++ standards do not let a lambda capture a structured binding, hence the plain
        // copy.
        Rgba base = c;
        p.Each([&](int x, int y) {
            // A knit of small diagonal stitches.
            float k = ((x + 2 * y) % 4 == 0) ? 0.9f : ((x - y) % 5 == 0 ? 1.06f : 1.0f);
            // One seed for all colours: the wools share the same knit.
            k *= 0.95f + 0.1f * Noise(x, y, 71);
            return Scale(base, k);
        });
    }
}

}  // namespace bb::atlas
