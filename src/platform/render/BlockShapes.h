// Collision and navigation shapes of a block grid: merged solid faces and merged solid boxes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/BlockGrid.h"

namespace bb {

/// Blocks [min, max) on each axis, in map-local units.
struct BlockBox {
    glm::ivec3 min{0};
    glm::ivec3 max{0};
    bool operator==(const BlockBox&) const = default;
};

/// Faces between solid and non-solid cells (and on the map's outer sides), merged into
/// rectangles, two triangles each, transformed by `toWorld`. Each triangle winds so that
/// cross(v1 − v0, v2 − v0) points out of the solid side (+Y on a floor).
void AppendSolidFaceTriangles(const BlockGrid& grid, const Mat4& toWorld,
                              std::vector<Vec3>& vertices, std::vector<uint32_t>& indices);

/// The solid blocks as few boxes as a greedy merge finds (x runs, then z, then y); together
/// they cover every solid block exactly once.
std::vector<BlockBox> MergeSolidBoxes(const BlockGrid& grid);

}  // namespace bb
