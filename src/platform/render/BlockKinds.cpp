// The table of block kinds: name, draw pass, solidity and tiles.
#include "platform/render/BlockKinds.h"

#include "platform/render/Atlas.h"

namespace bb {
namespace {

// Keeps the properties of each block kind in one table and answers lookups by kind, by map name
// and by face. The table is indexed by the enum value, so its rows must stay in the order of
// BB_BLOCK_KINDS, and a new kind needs a row in both places. BlockTile and FaceHidden reach the
// table through Block, while the name functions walk it directly. Those compare and print the
// table's names, so a row left out at the end would give them a null name.
constexpr uint8_t T(Tile t) {
    return static_cast<uint8_t>(t);
}

using P = BlockPass;

// Indexed by BlockKind.
const BlockInfo kBlocks[BlockKindCount] = {
    {"air", P::None, false, false, 0, 0, 0},
    {"grass", P::Opaque, true, false, T(Tile::GrassTop), T(Tile::GrassSide), T(Tile::Dirt)},
    {"dirt", P::Opaque, true, false, T(Tile::Dirt), T(Tile::Dirt), T(Tile::Dirt)},
    {"stone", P::Opaque, true, false, T(Tile::Stone), T(Tile::Stone), T(Tile::Stone)},
    {"cobblestone", P::Opaque, true, false, T(Tile::Cobblestone), T(Tile::Cobblestone),
     T(Tile::Cobblestone)},
    {"planks", P::Opaque, true, false, T(Tile::Planks), T(Tile::Planks), T(Tile::Planks)},
    {"log", P::Opaque, true, false, T(Tile::LogTop), T(Tile::LogSide), T(Tile::LogTop)},
    {"leaves", P::Cutout, true, false, T(Tile::Leaves), T(Tile::Leaves), T(Tile::Leaves)},
    {"glass", P::Transparent, true, false, T(Tile::Glass), T(Tile::Glass), T(Tile::Glass)},
    {"sand", P::Opaque, true, false, T(Tile::Sand), T(Tile::Sand), T(Tile::Sand)},
    {"brick", P::Opaque, true, false, T(Tile::Brick), T(Tile::Brick), T(Tile::Brick)},
    {"water", P::Transparent, false, false, T(Tile::Water), T(Tile::Water), T(Tile::Water)},
    {"snow", P::Opaque, true, false, T(Tile::Snow), T(Tile::SnowSide), T(Tile::Dirt)},
    {"gravel", P::Opaque, true, false, T(Tile::Gravel), T(Tile::Gravel), T(Tile::Gravel)},
    {"bedrock", P::Opaque, true, false, T(Tile::Bedrock), T(Tile::Bedrock), T(Tile::Bedrock)},
    {"stone_bricks", P::Opaque, true, false, T(Tile::StoneBricks), T(Tile::StoneBricks),
     T(Tile::StoneBricks)},
    {"obsidian", P::Opaque, true, false, T(Tile::Obsidian), T(Tile::Obsidian), T(Tile::Obsidian)},
    {"glowstone", P::Opaque, true, true, T(Tile::Glowstone), T(Tile::Glowstone),
     T(Tile::Glowstone)},
    {"hay", P::Opaque, true, false, T(Tile::HayTop), T(Tile::HaySide), T(Tile::HayTop)},
    {"wool_white", P::Opaque, true, false, T(Tile::WoolWhite), T(Tile::WoolWhite),
     T(Tile::WoolWhite)},
    {"wool_red", P::Opaque, true, false, T(Tile::WoolRed), T(Tile::WoolRed), T(Tile::WoolRed)},
    {"wool_blue", P::Opaque, true, false, T(Tile::WoolBlue), T(Tile::WoolBlue), T(Tile::WoolBlue)},
    {"wool_yellow", P::Opaque, true, false, T(Tile::WoolYellow), T(Tile::WoolYellow),
     T(Tile::WoolYellow)},
    {"wool_green", P::Opaque, true, false, T(Tile::WoolGreen), T(Tile::WoolGreen),
     T(Tile::WoolGreen)},
    {"wool_black", P::Opaque, true, false, T(Tile::WoolBlack), T(Tile::WoolBlack),
     T(Tile::WoolBlack)},
};

}  // namespace

// A value past the last kind, Count included, gets the row of air instead of reading beyond the
// table.
const BlockInfo& Block(BlockKind kind) {
    int i = static_cast<int>(kind);
    return kBlocks[i < BlockKindCount ? i : 0];
}

// A linear search for an exact, case-sensitive match. Air is tested after the loop, which starts
// at 1.
std::optional<BlockKind> ParseBlockKind(std::string_view name) {
    for (int i = 1; i < BlockKindCount; ++i) {
        if (name == kBlocks[i].name)
            return static_cast<BlockKind>(i);
    }
    if (name == "air")
        return BlockKind::Air;
    return std::nullopt;
}

// Starting with "air" means every later name can simply be preceded by a comma.
std::string BlockKindNames() {
    std::string out = "air";
    for (int i = 1; i < BlockKindCount; ++i)
        out += std::string(", ") + kBlocks[i].name;
    return out;
}

// The four horizontal faces share one tile. A log, for example, shows LogTop on +Y and -Y and
// LogSide on the rest.
uint8_t BlockTile(BlockKind kind, Face face) {
    const BlockInfo& b = Block(kind);
    if (face == Face::PosY)
        return b.top;
    if (face == Face::NegY)
        return b.bottom;
    return b.side;
}

// The answer depends on direction: glass next to stone loses its face, while stone next to glass
// keeps it because the stone shows through. Air and cutout neighbours hide nothing, and self
// matters only when a transparent neighbour is compared with it.
bool FaceHidden(BlockKind self, BlockKind neighbour) {
    BlockPass n = Block(neighbour).pass;
    if (n == BlockPass::Opaque)
        return true;
    // Water and glass show no inner faces between blocks of their own kind; leaves keep theirs,
    // so that a tree seen through its holes is full of leaves, not hollow.
    if (n == BlockPass::Transparent && neighbour == self)
        return true;
    return false;
}

}  // namespace bb
