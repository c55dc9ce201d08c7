// The block and model texture tiles: 16×16 pixel art painted by code at start-up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bb {

// One list gives the tile ids and the names box models use ("zombie_face").
#define BB_ATLAS_TILES(X)                                                                          \
    X(Plain, "plain")                                                                              \
    X(Cloth, "cloth")                                                                              \
    X(GrassTop, "grass_top")                                                                       \
    X(GrassSide, "grass_side")                                                                     \
    X(Dirt, "dirt")                                                                                \
    X(Stone, "stone")                                                                              \
    X(Cobblestone, "cobblestone") X(Planks, "planks") X(LogSide, "log_side") X(LogTop, "log_top")  \
        X(Leaves, "leaves") X(Glass, "glass") X(Sand, "sand") X(Brick, "brick") X(Water, "water")  \
            X(Snow, "snow") X(SnowSide, "snow_side") X(Gravel, "gravel") X(Bedrock, "bedrock") X(  \
                StoneBricks, "stone_bricks") X(Obsidian, "obsidian") X(Glowstone, "glowstone")     \
                X(HayTop, "hay_top") X(HaySide, "hay_side") X(WoolWhite, "wool_white") X(          \
                    WoolRed, "wool_red") X(WoolBlue, "wool_blue") X(WoolYellow, "wool_yellow")     \
                    X(WoolGreen, "wool_green") X(WoolBlack, "wool_black") X(Skin, "skin")          \
                        X(ZombieFace, "zombie_face") X(ZombieSkin, "zombie_skin") X(               \
                            CreeperFace, "creeper_face") X(CreeperSkin, "creeper_skin")            \
                            X(SkeletonFace, "skeleton_face") X(Bone, "bone") X(                    \
                                PillagerFace, "pillager_face") X(EndermanFace, "enderman_face")    \
                                X(EndermanSkin, "enderman_skin") X(PlayerFace, "player_face")      \
                                    X(BowWood, "bow_wood") X(Metal, "metal") X(Feather, "feather") \
                                        X(Hair, "hair") X(Heart, "heart") X(Coin, "coin")          \
                                            X(ArrowItem, "arrow_item") X(BowItem, "bow_item")      \
                                                X(Skull, "skull") X(Lock, "lock")                  \
                                                    X(HelmetIcon, "helmet_icon") X(ChestIcon,      \
                                                                                   "chest_icon")   \
                                                        X(PantsIcon, "pants_icon") X(BootsIcon,    \
                                                                                     "boots_icon") \
                                                            X(BowIcon, "bow_icon") X(Tick, "tick") \
                                                                X(ArmorPlate, "armor_plate")       \
                                                                    X(StatArrow, "stat_arrow")

enum class Tile : uint8_t {
#define BB_TILE_ENUM(name, text) name,
    BB_ATLAS_TILES(BB_TILE_ENUM)
#undef BB_TILE_ENUM
        Count
};

constexpr int TileCount = static_cast<int>(Tile::Count);
constexpr int TileSize = 16;

/// The tile by name; nullopt when unknown.
std::optional<Tile> ParseTile(std::string_view name);
const char* TileName(Tile tile);
/// Every tile name, comma separated, for error messages.
std::string TileNames();

/// RGBA pixels of every tile, one 16×16 image after the other (row 0 is the top row).
struct AtlasImage {
    std::vector<uint8_t> rgba;  // TileCount × 16 × 16 × 4
    const uint8_t* TilePixels(int tile) const {
        return rgba.data() + tile * TileSize * TileSize * 4;
    }
};

/// Paints every tile. Deterministic: the same pixels on every run.
AtlasImage PaintAtlas();

/// The next mipmap level of tiles of `size` × `size` (RGBA, one after the other): each texel the
/// rounded mean of the four below it.
std::vector<uint8_t> HalveTiles(const std::vector<uint8_t>& tiles, int size);

/// The tiles laid out as a sheet of `columns` tiles per row (for looking at them).
std::vector<uint8_t> AtlasSheet(const AtlasImage& atlas, int columns, int& width, int& height);

}  // namespace bb
