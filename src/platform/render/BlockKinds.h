// The kinds of block a level map is built from, and how each looks and behaves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace bb {

// One list gives the enum and the names maps use.
#define BB_BLOCK_KINDS(X)                                                                      \
    X(Grass, "grass")                                                                          \
    X(Dirt, "dirt")                                                                            \
    X(Stone, "stone")                                                                          \
    X(Cobblestone, "cobblestone") X(Planks, "planks") X(Log, "log") X(Leaves, "leaves")        \
        X(Glass, "glass") X(Sand, "sand") X(Brick, "brick") X(Water, "water") X(Snow, "snow")  \
            X(Gravel, "gravel") X(Bedrock, "bedrock") X(StoneBricks, "stone_bricks")           \
                X(Obsidian, "obsidian") X(Glowstone, "glowstone") X(Hay, "hay")                \
                    X(WoolWhite, "wool_white") X(WoolRed, "wool_red") X(WoolBlue, "wool_blue") \
                        X(WoolYellow, "wool_yellow") X(WoolGreen, "wool_green")                \
                            X(WoolBlack, "wool_black")

enum class BlockKind : uint8_t {
    Air = 0,
#define BB_BLOCK_ENUM(name, text) name,
    BB_BLOCK_KINDS(BB_BLOCK_ENUM)
#undef BB_BLOCK_ENUM
        Count
};

constexpr int BlockKindCount = static_cast<int>(BlockKind::Count);

/// How a block's faces are drawn.
enum class BlockPass : uint8_t {
    None,         // air
    Opaque,       // hides whatever is behind it
    Cutout,       // opaque texels with holes (leaves): drawn with the opaque pass, alpha-tested
    Transparent,  // blended (water, glass): drawn after the opaque pass, back to front
};

/// Faces of a block, in the order meshes and box models use them.
enum class Face : uint8_t { PosX, NegX, PosY, NegY, PosZ, NegZ };

struct BlockInfo {
    const char* name;
    BlockPass pass;
    bool solid;      // collides; counts for physics and navigation
    bool emissive;   // lit by itself, ignores sun and shade
    uint8_t top;     // atlas tile of the +Y face
    uint8_t side;    // atlas tile of the four side faces
    uint8_t bottom;  // atlas tile of the -Y face
};

const BlockInfo& Block(BlockKind kind);
/// The kind by its map name ("stone", "wool_red"), case as written; nullopt when unknown.
std::optional<BlockKind> ParseBlockKind(std::string_view name);
/// Every kind name, comma separated, for error messages.
std::string BlockKindNames();
uint8_t BlockTile(BlockKind kind, Face face);

/// True when the face of `self` toward `neighbour` cannot be seen.
bool FaceHidden(BlockKind self, BlockKind neighbour);

}  // namespace bb
