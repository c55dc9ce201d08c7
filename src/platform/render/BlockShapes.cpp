// Greedy merging of solid faces into rectangles and of solid blocks into boxes.
#include "platform/render/BlockShapes.h"

namespace bb {

// Reduces a block grid to fewer, larger shapes: rectangles around its solid surface and boxes
// filling its solid volume. Both functions scan for the first cell not yet taken, grow along one
// axis, then widen along the next only while the whole strip fits, and finally mark the covered
// cells so that none is used twice. Both rely on IsSolid being false outside the grid. The
// triangles are appended to the caller's lists, while the boxes come back as a new list in
// map-local units.
void AppendSolidFaceTriangles(const BlockGrid& grid, const Mat4& toWorld,
                              std::vector<Vec3>& vertices, std::vector<uint32_t>& indices) {
    const int size[3] = {grid.Width(), grid.Height(), grid.Depth()};
    std::vector<uint8_t> mask;
    for (int a = 0; a < 3; ++a) {
        // Axis a is the face normal, and b and c span the slice. For a = 1 (y), b is z and c is x.
        int b = (a + 1) % 3, c = (a + 2) % 3;
        mask.assign(static_cast<size_t>(size[b]) * static_cast<size_t>(size[c]), 0);
        for (int dir = 1; dir >= -1; dir -= 2) {
            for (int s = 0; s < size[a]; ++s) {
                for (int j = 0; j < size[c]; ++j) {
                    for (int i = 0; i < size[b]; ++i) {
                        glm::ivec3 p(0);
                        p[a] = s;
                        p[b] = i;
                        p[c] = j;
                        glm::ivec3 q = p;
                        q[a] += dir;
                        // Marks cells that are solid with a non-solid neighbour in direction dir.
                        // The neighbour may lie outside the grid, which gives the map its outer
                        // faces. Every cell is rewritten for each slice, so the mask can be
                        // reused.
                        mask[static_cast<size_t>(i + j * size[b])] =
                            grid.IsSolid(p.x, p.y, p.z) && !grid.IsSolid(q.x, q.y, q.z);
                    }
                }
                for (int j = 0; j < size[c]; ++j) {
                    for (int i = 0; i < size[b];) {
                        if (!mask[static_cast<size_t>(i + j * size[b])]) {
                            ++i;
                            continue;
                        }
                        // Width is fixed first, then the height grows by full rows only. Mask rows
                        // 111 and 110 thus give a 3 × 1 and a 2 × 1 rectangle.
                        int w = 1;
                        while (i + w < size[b] && mask[static_cast<size_t>(i + w + j * size[b])])
                            ++w;
                        int h = 1;
                        for (; j + h < size[c]; ++h) {
                            bool full = true;
                            for (int k = 0; k < w && full; ++k)
                                full = mask[static_cast<size_t>(i + k + (j + h) * size[b])] != 0;
                            if (!full)
                                break;
                        }
                        // Clearing the rectangle keeps the rows below from emitting the same faces
                        // again.
                        for (int jj = 0; jj < h; ++jj)
                            for (int k = 0; k < w; ++k)
                                mask[static_cast<size_t>(i + k + (j + jj) * size[b])] = 0;
                        Vec3 corner[4];
                        // The corners go around the rectangle, which lets the index lists split it
                        // along the diagonal from 0 to 2.
                        const int du[4] = {0, w, w, 0}, dv[4] = {0, 0, h, h};
                        for (int n = 0; n < 4; ++n) {
                            Vec3 v(0);
                            // The face toward + lies on the far side of the block, at s + 1, and
                            // the one toward - at s itself.
                            v[a] = float(dir > 0 ? s + 1 : s);
                            v[b] = float(i + du[n]);
                            v[c] = float(j + dv[n]);
                            corner[n] = Vec3(toWorld * Vec4(v, 1));
                        }
                        Vec3 normal(0);
                        normal[a] = float(dir);
                        // Only the sign of the dot product below is used, so the length does not
                        // matter. The 3 × 3 part leaves out the translation.
                        normal = glm::mat3(toWorld) * normal;
                        // Taken before the corners are added, so the indices stay right when the
                        // lists already hold other geometry.
                        uint32_t base = static_cast<uint32_t>(vertices.size());
                        for (const Vec3& v : corner)
                            vertices.push_back(v);
                        // Tested on the transformed corners, so a mirroring matrix, which turns
                        // the winding around, is handled by choosing the other index order.
                        bool outward =
                            glm::dot(glm::cross(corner[1] - corner[0], corner[2] - corner[0]),
                                     normal) > 0;
                        const uint32_t fwd[6] = {0, 1, 2, 0, 2, 3}, rev[6] = {0, 2, 1, 0, 3, 2};
                        for (uint32_t k : outward ? fwd : rev)
                            indices.push_back(base + k);
                        i += w;
                    }
                }
            }
        }
    }
}

// The scan runs x fastest, then z, then y, so the first free cell becomes the minimum corner. A 3
// × 2 floor without its cell at x = 2, z = 1 gives two boxes: x 0 to 3 at z 0 to 1, and x 0 to 2
// at z 1 to 2.
std::vector<BlockBox> MergeSolidBoxes(const BlockGrid& grid) {
    const int W = grid.Width(), H = grid.Height(), D = grid.Depth();
    std::vector<uint8_t> used(static_cast<size_t>(W) * static_cast<size_t>(H) *
                              static_cast<size_t>(D));
    auto idx = [&](int x, int y, int z) {
        return static_cast<size_t>(x) +
               static_cast<size_t>(W) * (static_cast<size_t>(z) + static_cast<size_t>(D) * y);
    };
    // A cell counts as free when it is solid and not yet part of a box.
    auto free = [&](int x, int y, int z) { return grid.IsSolid(x, y, z) && !used[idx(x, y, z)]; };
    std::vector<BlockBox> boxes;
    for (int y = 0; y < H; ++y) {
        for (int z = 0; z < D; ++z) {
            for (int x = 0; x < W; ++x) {
                if (!free(x, y, z))
                    continue;
                int x1 = x + 1;
                while (x1 < W && free(x1, y, z))
                    ++x1;
                int z1 = z + 1;
                // The box gets deeper only if the whole x run is free in the next row.
                for (; z1 < D; ++z1) {
                    bool ok = true;
                    for (int xx = x; xx < x1 && ok; ++xx)
                        ok = free(xx, y, z1);
                    if (!ok)
                        break;
                }
                int y1 = y + 1;
                // Likewise, it gets taller only if the full x by z base is free one layer up.
                for (; y1 < H; ++y1) {
                    bool ok = true;
                    for (int zz = z; zz < z1 && ok; ++zz)
                        for (int xx = x; xx < x1 && ok; ++xx)
                            ok = free(xx, y1, zz);
                    if (!ok)
                        break;
                }
                for (int yy = y; yy < y1; ++yy)
                    for (int zz = z; zz < z1; ++zz)
                        for (int xx = x; xx < x1; ++xx)
                            used[idx(xx, yy, zz)] = 1;
                // x1, y1 and z1 are one past the last block, as BlockBox expects.
                boxes.push_back(BlockBox{{x, y, z}, {x1, y1, z1}});
            }
        }
    }
    return boxes;
}

}  // namespace bb
