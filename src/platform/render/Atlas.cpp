// Tile names, the atlas image and its sheet view.
#include "platform/render/Atlas.h"

#include <cstring>

#include "platform/render/AtlasPainter.h"

namespace bb {
namespace {

// Turns tiles into names and back, paints the atlas image, and rearranges or shrinks its pixels,
// which take four bytes each. The table follows the order of the tile list, and its index is cast
// straight to a Tile, so the two orders must agree.
const char* const kTileNames[TileCount] = {
#define BB_TILE_NAME(name, text) text,
    BB_ATLAS_TILES(BB_TILE_NAME)
#undef BB_TILE_NAME
};

}  // namespace

std::optional<Tile> ParseTile(std::string_view name) {
    for (int i = 0; i < TileCount; ++i) {
        if (name == kTileNames[i])
            return static_cast<Tile>(i);
    }
    return std::nullopt;
}

const char* TileName(Tile tile) {
    int i = static_cast<int>(tile);
    return i >= 0 && i < TileCount ? kTileNames[i] : "?";
}

std::string TileNames() {
    std::string out;
    for (int i = 0; i < TileCount; ++i)
        out += (i ? ", " : "") + std::string(kTileNames[i]);
    return out;
}

AtlasImage PaintAtlas() {
    AtlasImage atlas;
    atlas.rgba.assign(static_cast<size_t>(TileCount) * TileSize * TileSize * 4, 255);
    atlas::PaintBlockTiles(atlas);
    atlas::PaintModelTiles(atlas);
    atlas::PaintIconTiles(atlas);
    return atlas;
}

std::vector<uint8_t> AtlasSheet(const AtlasImage& atlas, int columns, int& width, int& height) {
    // Rounds up, so 10 tiles in 4 columns take 3 rows. The column count must be above zero, and
    // cells left over stay zero.
    int rows = (TileCount + columns - 1) / columns;
    width = columns * TileSize;
    height = rows * TileSize;
    std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    for (int t = 0; t < TileCount; ++t) {
        // In 4 columns, tile 6 lands in column 2 of row 1.
        int ox = (t % columns) * TileSize, oy = (t / columns) * TileSize;
        for (int y = 0; y < TileSize; ++y) {
            std::memcpy(&out[(static_cast<size_t>(oy + y) * static_cast<size_t>(width) +
                              static_cast<size_t>(ox)) *
                             4],
                        atlas.TilePixels(t) + y * TileSize * 4, TileSize * 4);
        }
    }
    return out;
}

// Averages each two by two block within its own tile, so neighbouring tiles never mix. The size
// must be even for every pixel to count.
std::vector<uint8_t> HalveTiles(const std::vector<uint8_t>& tiles, int size) {
    const size_t from = static_cast<size_t>(size), half = from / 2;
    const size_t count = tiles.size() / (from * from * 4);
    std::vector<uint8_t> out(count * half * half * 4);
    for (size_t tile = 0; tile < count; ++tile) {
        const uint8_t* in = tiles.data() + tile * from * from * 4;
        uint8_t* to = out.data() + tile * half * half * 4;
        for (size_t y = 0; y < half; ++y) {
            for (size_t x = 0; x < half; ++x) {
                for (size_t c = 0; c < 4; ++c) {
                    auto at = [&](size_t dx, size_t dy) {
                        return unsigned{in[((2 * y + dy) * from + 2 * x + dx) * 4 + c]};
                    };
                    const unsigned sum = at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1);
                    // Adding 2 rounds to nearest: a sum of 7 gives 2 where plain division gives 1.
                    // The largest sum, 1020, gives 255 and still fits.
                    to[(y * half + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
                }
            }
        }
    }
    return out;
}

}  // namespace bb
