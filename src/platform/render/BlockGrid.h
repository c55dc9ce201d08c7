// A box of blocks, and the hand-editable text format of level maps (docs/block-maps.md).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/BlockKinds.h"

namespace bb {

/// Blocks of a level; block (x, y, z) fills [x, x+1] × [y, y+1] × [z, z+1]. Outside reads as air.
class BlockGrid {
  public:
    BlockGrid() = default;
    BlockGrid(int width, int height, int depth);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Depth() const { return depth_; }
    bool InBounds(int x, int y, int z) const {
        return x >= 0 && y >= 0 && z >= 0 && x < width_ && y < height_ && z < depth_;
    }
    BlockKind At(int x, int y, int z) const {
        return InBounds(x, y, z) ? blocks_[Index(x, y, z)] : BlockKind::Air;
    }
    void Set(int x, int y, int z, BlockKind kind) {
        if (InBounds(x, y, z))
            blocks_[Index(x, y, z)] = kind;
    }
    bool IsSolid(int x, int y, int z) const { return Block(At(x, y, z)).solid; }

  private:
    size_t Index(int x, int y, int z) const {
        return static_cast<size_t>(x) +
               static_cast<size_t>(width_) *
                   (static_cast<size_t>(z) + static_cast<size_t>(depth_) * static_cast<size_t>(y));
    }
    int width_ = 0, height_ = 0, depth_ = 0;
    std::vector<BlockKind> blocks_;
};

/// Side of the cubes a map is drawn in.
constexpr int ChunkSize = 16;

/// Largest map side the format accepts.
constexpr int MaxMapSide = 1024;
/// Largest number of blocks (width × height × depth) the format accepts.
constexpr int64_t MaxMapBlocks = 16 * 1024 * 1024;

/// Reads a map. Throws LoadError "label:line: what is wrong" on malformed text.
BlockGrid ParseBlockMap(const std::string& text, const std::string& label);

}  // namespace bb
