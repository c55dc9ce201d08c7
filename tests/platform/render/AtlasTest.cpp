// The painted tiles: the same on every run, textured, with the holes and clear panes that leaves,
// glass and water need, and names that round-trip.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <set>

#include "platform/render/Atlas.h"

namespace bb::test {
namespace {

uint8_t Alpha(const AtlasImage& a, Tile t, int x, int y) {
    return a.TilePixels(int(t))[(y * TileSize + x) * 4 + 3];
}

TEST(AtlasTiles, PaintedTheSameEveryRunEachWithTexture) {
    AtlasImage a = PaintAtlas(), b = PaintAtlas();
    ASSERT_EQ(a.rgba.size(), size_t(TileCount) * TileSize * TileSize * 4);
    EXPECT_EQ(a.rgba, b.rgba);
    for (int t = 0; t < TileCount; ++t) {
        std::set<uint32_t> colours;
        const uint8_t* px = a.TilePixels(t);
        for (int i = 0; i < TileSize * TileSize; ++i)
            colours.insert(uint32_t(px[i * 4]) << 24 | uint32_t(px[i * 4 + 1]) << 16 |
                           uint32_t(px[i * 4 + 2]) << 8 | px[i * 4 + 3]);
        if (Tile(t) == Tile::Plain)
            EXPECT_EQ(colours.size(), 1u);
        else
            EXPECT_GE(colours.size(), 3u) << TileName(Tile(t)) << " is flat";
        EXPECT_EQ(ParseTile(TileName(Tile(t))), Tile(t));
    }
    if (const char* dir = std::getenv("BLOCKBOW_RENDER_SHOTS")) {
        int w = 0, h = 0;
        auto sheet = AtlasSheet(a, 8, w, h);
        stbi_write_png((std::string(dir) + "/atlas.png").c_str(), w, h, 4, sheet.data(), w * 4);
    }
}

TEST(AtlasTiles, LeavesHaveHolesGlassIsClearWaterIsSeeThrough) {
    AtlasImage a = PaintAtlas();
    int holes = 0;
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x)
            holes += Alpha(a, Tile::Leaves, x, y) == 0 ? 1 : 0;
    EXPECT_GT(holes, 10);
    EXPECT_LT(holes, 128) << "leaves need more leaf than hole";
    EXPECT_EQ(Alpha(a, Tile::Glass, 0, 7), 255) << "the frame is solid";
    EXPECT_LT(Alpha(a, Tile::Glass, 4, 10), 80) << "the pane is clear";
    uint8_t water = Alpha(a, Tile::Water, 5, 5);
    EXPECT_GT(water, 100);
    EXPECT_LT(water, 230);
    EXPECT_EQ(Alpha(a, Tile::Coin, 0, 0), 0) << "icons stand on a clear ground";
    EXPECT_EQ(ParseTile("marble"), std::nullopt);
}

TEST(AtlasTiles, EachMipmapTexelIsTheRoundedMeanOfItsFourWithinItsOwnTile) {
    // Two 2 x 2 tiles: one of four shades, one flat; the flat one takes nothing of the other.
    const std::vector<uint8_t> tiles = {
        10,  0,  255, 0,   11,  0,  255, 255,  //
        12,  1,  0,   0,   13,  2,  0,   255,  //
        200, 50, 7,   128, 200, 50, 7,   128,  //
        200, 50, 7,   128, 200, 50, 7,   128,
    };
    EXPECT_EQ(HalveTiles(tiles, 2), (std::vector<uint8_t>{12, 1, 128, 128, 200, 50, 7, 128}));
    // Down to one texel a tile, the flat tile keeps its colour: no tile takes from its neighbours.
    AtlasImage atlas = PaintAtlas();
    std::vector<uint8_t> level = atlas.rgba;
    for (int size = TileSize; size > 1; size /= 2)
        level = HalveTiles(level, size);
    ASSERT_EQ(level.size(), size_t(TileCount) * 4);
    const int plain = int(Tile::Plain);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(level[size_t(plain) * 4 + size_t(c)], atlas.TilePixels(plain)[c]);
}

}  // namespace
}  // namespace bb::test
