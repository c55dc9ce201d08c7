// The creature, player and item tiles: faces, skins, bone, wood and metal.
#include "platform/render/AtlasPainter.h"

namespace bb::atlas {
namespace {

// Fills the whole tile with three shades of `skin`, so it must run before the boxes that draw the
// features. With 0.07 a channel of 93 becomes 86, 93 or 99, for about 33, 47 and 20 pixels in 100.
void PaintFace(Painter& p, Rgba skin, uint32_t seed) {
    Speckled(p, skin, seed, 0.07f);
}

}  // namespace

// A face is a full base layer followed by boxes; Box includes both corners and later boxes cover
// earlier ones, so their order matters.
void PaintModelTiles(AtlasImage& atlas) {
    auto tile = [&](Tile t) { return TileOf(atlas, t); };
    {
        Painter p = tile(Tile::Skin);
        Speckled(p, Hex(0xc79572), 73, 0.05f);
    }
    const Rgba zombie = Hex(0x5d8b45);
    {
        Painter p = tile(Tile::ZombieSkin);
        const Rgba g[] = {Hex(0x4b7637), Hex(0x5a8843), Hex(0x66964d), Hex(0x71a356)};
        p.Each([&](int x, int y) { return Pick(g, x, y, 75, 0.5f); });
    }
    {
        Painter p = tile(Tile::ZombieFace);
        PaintFace(p, zombie, 77);
        p.Box(0, 0, 15, 2, Hex(0x2f4a24));  // dark matted hair
        // Eye sockets of 3 by 2 pixels; the single lighter pixels must follow or they would be
        // covered. Features mirror about the middle: column x pairs with 15 - x, so 3 to 5 pairs
        // with 10 to 12.
        p.Box(3, 7, 5, 8, Hex(0x1a2416));
        p.Box(10, 7, 12, 8, Hex(0x1a2416));
        p.Box(4, 7, 4, 7, Hex(0x39604a));
        p.Box(11, 7, 11, 7, Hex(0x39604a));
        p.Box(7, 9, 8, 10, Hex(0x436a33));    // nose
        p.Box(5, 12, 10, 12, Hex(0x2f4a24));  // mouth
    }
    {
        Painter p = tile(Tile::CreeperSkin);
        const Rgba g[] = {Hex(0x3d8a2e), Hex(0x4fa63a), Hex(0x62c04b), Hex(0x9ad88a)};
        p.Each([&](int x, int y) { return Pick(g, x, y, 79, 0.45f); });
    }
    {
        Painter p = tile(Tile::CreeperFace);
        // The CreeperSkin palette and clump with another seed, so face and body match without
        // repeating the same pattern.
        const Rgba g[] = {Hex(0x3d8a2e), Hex(0x4fa63a), Hex(0x62c04b), Hex(0x9ad88a)};
        p.Each([&](int x, int y) { return Pick(g, x, y, 81, 0.45f); });
        const Rgba dark = Hex(0x111a0f);
        p.Box(2, 4, 5, 7, dark);
        p.Box(10, 4, 13, 7, dark);
        p.Box(6, 8, 9, 10, dark);
        p.Box(5, 10, 10, 13, dark);
        p.Box(7, 13, 8, 13, Hex(0x4fa63a));  // the gap between the mouth's legs
    }
    {
        Painter p = tile(Tile::Bone);
        const Rgba g[] = {Hex(0xb4b4aa), Hex(0xc4c4ba), Hex(0xd2d2c9), Hex(0xdcdcd4)};
        p.Each([&](int x, int y) { return Pick(g, x, y, 83, 0.3f); });
    }
    {
        Painter p = tile(Tile::SkeletonFace);
        const Rgba g[] = {Hex(0xb4b4aa), Hex(0xc4c4ba), Hex(0xd2d2c9), Hex(0xdcdcd4)};
        p.Each([&](int x, int y) { return Pick(g, x, y, 85, 0.3f); });
        p.Box(3, 6, 5, 8, Hex(0x2a2a2a));
        p.Box(10, 6, 12, 8, Hex(0x2a2a2a));
        p.Box(7, 9, 8, 10, Hex(0x555550));
        p.Box(4, 12, 11, 12, Hex(0x3a3a36));
        // Steps of 2 put light pixels at 4, 6, 8 and 10 and leave the dark line showing at 5, 7, 9
        // and 11.
        for (int x = 4; x <= 11; x += 2)
            p.Set(x, 12, Hex(0xd2d2c9));  // teeth
    }
    {
        Painter p = tile(Tile::PillagerFace);
        PaintFace(p, Hex(0x8c9193), 87);
        p.Box(0, 0, 15, 1, Hex(0x3b3b40));  // hair line
        p.Box(2, 5, 13, 5, Hex(0x2d2d30));  // one heavy brow
        p.Box(3, 6, 5, 7, Hex(0xe8e8e0));
        p.Box(10, 6, 12, 7, Hex(0xe8e8e0));
        // Covers columns 4 and 5 of a white that starts at 3, so one white pixel stays on the
        // outer side; the other eye mirrors it.
        p.Box(4, 6, 5, 7, Hex(0x1e4a3a));  // green-grey eyes
        p.Box(10, 6, 11, 7, Hex(0x1e4a3a));
        p.Box(7, 7, 8, 11, Hex(0x777c7e));  // long nose
        p.Box(5, 13, 10, 13, Hex(0x3b3b40));
    }
    {
        Painter p = tile(Tile::EndermanSkin);
        const Rgba g[] = {Hex(0x0b090e), Hex(0x121016), Hex(0x18151d), Hex(0x231d2b)};
        p.Each([&](int x, int y) { return Pick(g, x, y, 89, 0.4f); });
    }
    {
        Painter p = tile(Tile::EndermanFace);
        const Rgba g[] = {Hex(0x0b090e), Hex(0x121016), Hex(0x18151d), Hex(0x231d2b)};
        p.Each([&](int x, int y) { return Pick(g, x, y, 91, 0.4f); });
        p.Box(1, 8, 6, 8, Hex(0xcc00fa));
        p.Box(9, 8, 14, 8, Hex(0xcc00fa));
        p.Box(2, 8, 3, 8, Hex(0xe079fa));
        p.Box(12, 8, 13, 8, Hex(0xe079fa));
    }
    {
        Painter p = tile(Tile::PlayerFace);
        PaintFace(p, Hex(0xc79572), 93);
        p.Box(0, 0, 15, 3, Hex(0x3b2a1a));
        p.Box(0, 4, 1, 5, Hex(0x3b2a1a));
        p.Box(14, 4, 15, 5, Hex(0x3b2a1a));
        p.Box(3, 8, 5, 8, Hex(0xf4f4f4));
        p.Box(10, 8, 12, 8, Hex(0xf4f4f4));
        p.Box(4, 8, 5, 8, Hex(0x3a4ea0));
        p.Box(10, 8, 11, 8, Hex(0x3a4ea0));
        p.Box(7, 10, 8, 10, Hex(0x9c6e52));
        p.Box(5, 12, 10, 12, Hex(0x7a4a3a));
    }
    {
        Painter p = tile(Tile::BowWood);
        p.Each([](int x, int y) {
            float n = Noise(x, y / 4, 95);
            return n > 0.66f ? Hex(0x8a5e2e) : n > 0.3f ? Hex(0x76501f) : Hex(0x5f3f18);
        });
    }
    {
        Painter p = tile(Tile::Metal);
        p.Each([](int x, int y) {
            // Falls from 1.10 at the upper left to 0.85 at the lower right; the integer halving
            // makes it step every two diagonals.
            float k = 0.85f + 0.25f * float(15 - (x + y) / 2) / 15.0f;
            if (Noise(x, y, 97) > 0.9f)
                k *= 1.1f;
            return Scale(Hex(0xa8aeb4), k);
        });
    }
    {
        Painter p = tile(Tile::Feather);
        p.Each([](int x, int y) {
            if (x == 7 || x == 8)
                return Hex(0xd8d8d8);
            // Measuring from the nearer side edge mirrors the barbs, which slope up to the shaft.
            return (y + (x < 8 ? x : 15 - x)) % 3 == 0 ? Hex(0xe6e6e6) : Hex(0xfafafa);
        });
    }
    {
        // Armour plate, light grey so that a box colour gives the tier (iron, gold, diamond):
        // a bevelled rim, a brushed face and a rivet in each corner.
        Painter p = tile(Tile::ArmorPlate);
        p.Each([](int x, int y) {
            // y & 1 moves the brightest column from 8 to 7 on odd rows, which gives a brushed
            // look.
            float k = 0.9f + 0.08f * float(8 - std::abs(x - 8 + (y & 1))) / 8.0f;
            if (Noise(x, y / 3, 131) > 0.85f)
                k *= 1.06f;
            // Order decides the corners: the dark right and bottom edges overrule the light ones,
            // and the last test only lowers k, so dark pixels stay dark.
            if (x == 0 || y == 0)
                k = 1.12f;
            if (x == 15 || y == 15)
                k = 0.62f;
            if (x == 1 || y == 1)
                k = std::min(k, 1.02f);
            return Scale(Hex(0xe4e6e8), k);
        });
        // Runs after Each, which would paint over the rivets.
        for (int cx : {3, 12}) {
            for (int cy : {3, 12}) {
                p.Set(cx, cy, Hex(0xffffff));
                p.Set(cx + 1, cy + 1, Hex(0x8c9094));
                p.Set(cx + 1, cy, Hex(0xc4c8cc));
            }
        }
    }
    {
        Painter p = tile(Tile::Hair);
        const Rgba g[] = {Hex(0x2a1d12), Hex(0x34251a), Hex(0x3f2e20), Hex(0x4a3727)};
        // y / 2 gives both rows of a pair the same shade, for short strands.
        p.Each([&](int x, int y) { return Pick(g, x, y / 2, 99, 0.3f); });
    }
}

}  // namespace bb::atlas
