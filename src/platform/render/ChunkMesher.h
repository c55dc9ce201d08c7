// Turns 16×16×16 chunks of a block grid into face quads: hidden faces dropped, faces of one look
// merged, corners shaded by ambient occlusion, faces in the map's own shadow marked.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/BlockGrid.h"

namespace bb {

/// Corners and texture axes of the six faces of the unit cube, shared with box models. Corners
/// are listed so that cross(c1 − c0, c2 − c0) points out of the cube.
struct FaceFrame {
    Vec3 normal;
    Vec3 corners[4];  // in [0, 1]^3
    Vec2 uv[4];       // texture coordinates of the corners, v = 0 at the tile's top row
};
const FaceFrame& FaceFrameOf(Face face);

struct ChunkVertex {
    float x, y, z;  // map-local position
    float u, v;     // within the tile, 0..1
    uint8_t tile;   // atlas layer
    uint8_t face;   // Face
    uint8_t ao;     // 0 (darkest) .. 3 (open)
    uint8_t flags;  // ChunkVertexFlags
};

enum ChunkVertexFlags : uint8_t {
    VertexSunlit = 1,    // nothing of the map stands between the face and the sun
    VertexEmissive = 2,  // lit by itself
    VertexWater = 4,     // the surface ripples
};

/// Quads of one chunk; each quad is 4 vertices and 6 indices.
struct ChunkMesh {
    std::vector<ChunkVertex> opaque;  // opaque and cut-out (leaves) faces
    std::vector<uint32_t> opaqueIndices;
    size_t cutoutIndexStart = 0;           // opaqueIndices from here on are cut-out faces
    std::vector<ChunkVertex> transparent;  // water and glass faces
    std::vector<uint32_t> transparentIndices;
    size_t OpaqueQuads() const { return opaque.size() / 4; }
    size_t TransparentQuads() const { return transparent.size() / 4; }
    bool Empty() const { return opaque.empty() && transparent.empty(); }
};

struct MeshOptions {
    /// Direction toward the sun (map-local); faces that see it are marked sunlit.
    Vec3 toSun{0.3f, 0.8f, -0.5f};
    bool shadows = true;
};

/// Builds the chunk whose lowest block is (cx, cy, cz) × ChunkSize.
void BuildChunkMesh(const BlockGrid& grid, int cx, int cy, int cz, const MeshOptions& options,
                    ChunkMesh& out);

/// True when a block that casts shadow (opaque or leaves) lies on the way from `start`
/// (map-local) toward the sun along `toSun` (unit).
bool SunBlocked(const BlockGrid& grid, const Vec3& start, const Vec3& toSun);

/// Reorders the transparent quads from the farthest to the nearest to `eye` (map-local).
void SortTransparentQuads(ChunkMesh& mesh, const Vec3& eye);

/// Ambient occlusion of one corner: 3 open, 0 tucked into a corner of two walls.
inline int CornerOcclusion(bool side1, bool side2, bool corner) {
    if (side1 && side2)
        return 0;
    return 3 - (int(side1) + int(side2) + int(corner));
}

}  // namespace bb
