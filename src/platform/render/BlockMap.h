// The level's blocks as a component: loaded from a map file, drawn in chunks, solid for physics.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/BlockGrid.h"
#include "platform/render/BlockShapes.h"
#include "platform/scene/Component.h"
#include "platform/scene/StaticGeometry.h"

namespace bb {

/// Block (x, y, z) fills the unit cube [x, x+1] × [y, y+1] × [z, z+1] of this object's local
/// space. The map file is read at creation; a malformed one stops the run with a message that
/// names the file and line.
class BlockMap : public Component, public StaticGeometrySource {
    BB_COMPONENT(BlockMap, Component)
  public:
    /// File name under assets/maps/ ("Arena.map").
    std::string map;

    void Awake() override;
    /// Reads the map file named by `map`. Throws LoadError "file:line: ...".
    void Load();
    /// Takes the blocks from map text (tests, tools). Throws LoadError "label:line: ...".
    void LoadText(const std::string& text, const std::string& label);
    void SetGrid(BlockGrid grid);
    const BlockGrid& Grid() const { return grid_; }

    int Width() const { return grid_.Width(); }
    int Height() const { return grid_.Height(); }
    int Depth() const { return grid_.Depth(); }
    BlockKind BlockAt(int x, int y, int z) const { return grid_.At(x, y, z); }
    bool IsSolid(int x, int y, int z) const { return grid_.IsSolid(x, y, z); }
    /// The block holding a world point (through this object's transform).
    glm::ivec3 WorldToBlock(const Vec3& world) const;
    bool IsSolidAt(const Vec3& world) const;
    /// Changes one block; the chunks that show it are rebuilt before the next draw.
    void SetBlock(int x, int y, int z, BlockKind kind);

    /// The solid blocks merged into boxes, in map-local units (for static colliders).
    std::vector<BlockBox> SolidBoxes() const { return MergeSolidBoxes(grid_); }
    /// Solid faces as world triangles, merged into rectangles (water is not solid).
    void AppendStaticTriangles(std::vector<Vec3>& vertices,
                               std::vector<uint32_t>& indices) const override;
    /// The merged solid boxes in world space, unless the map is turned or mirrored.
    bool AppendStaticBoxes(std::vector<SolidBox>& boxes) const override;

    // Chunk bookkeeping for renderers: a chunk's revision changes whenever its look may have.
    int ChunksX() const { return (Width() + ChunkSize - 1) / ChunkSize; }
    int ChunksY() const { return (Height() + ChunkSize - 1) / ChunkSize; }
    int ChunksZ() const { return (Depth() + ChunkSize - 1) / ChunkSize; }
    uint32_t ChunkRevision(int cx, int cy, int cz) const;

  private:
    void Touch(int x, int y, int z);
    BlockGrid grid_;
    std::vector<uint32_t> revisions_;
    uint32_t generation_ = 0;
};

}  // namespace bb
