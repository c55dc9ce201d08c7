// Chunk meshing: one quad per visible block face, with corner occlusion and baked sun shadow.
#include "platform/render/ChunkMesher.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace bb {
namespace {

struct FaceAxes {
    glm::ivec3 n, r, t;  // outward normal, texture right, texture up
};

const FaceAxes kAxes[6] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // PosX
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // NegX
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // PosY
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // NegY
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // PosZ
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // NegZ
};

// Corner i of each face as signs along (r, t), in the order of FaceFrame::corners.
struct CornerSigns {
    int sr[4], st[4];
};

struct Tables {
    FaceFrame frames[6];
    CornerSigns signs[6];
    Tables() {
        for (int f = 0; f < 6; ++f) {
            Vec3 n(kAxes[f].n), r(kAxes[f].r), t(kAxes[f].t);
            Vec3 c = Vec3(0.5f) + 0.5f * n;
            // Bottom-left, bottom-right, top-right, top-left as the face is seen from outside.
            int sr[4] = {-1, 1, 1, -1}, st[4] = {-1, -1, 1, 1};
            if (glm::dot(glm::cross(r, t), n) < 0) {
                std::swap(sr[1], sr[3]);
                std::swap(st[1], st[3]);
            }
            FaceFrame& fr = frames[f];
            fr.normal = n;
            for (int i = 0; i < 4; ++i) {
                fr.corners[i] = c + 0.5f * float(sr[i]) * r + 0.5f * float(st[i]) * t;
                fr.uv[i] = Vec2(sr[i] > 0 ? 1.0f : 0.0f, st[i] > 0 ? 0.0f : 1.0f);
                signs[f].sr[i] = sr[i];
                signs[f].st[i] = st[i];
            }
        }
    }
};

const Tables& T() {
    static const Tables tables;
    return tables;
}

bool Occludes(BlockKind k) {
    BlockPass p = Block(k).pass;
    return p == BlockPass::Opaque || p == BlockPass::Cutout;
}

}  // namespace

bool SunBlocked(const BlockGrid& grid, const Vec3& start, const Vec3& dir) {
    glm::ivec3 cell(glm::floor(start));
    glm::ivec3 step(dir.x > 0 ? 1 : -1, dir.y > 0 ? 1 : -1, dir.z > 0 ? 1 : -1);
    Vec3 tMax, tDelta;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(dir[a]) < 1e-6f) {
            tMax[a] = 1e30f;
            tDelta[a] = 1e30f;
        } else {
            float boundary = step[a] > 0 ? float(cell[a] + 1) : float(cell[a]);
            tMax[a] = (boundary - start[a]) / dir[a];
            tDelta[a] = 1.0f / std::abs(dir[a]);
        }
    }
    const float maxDistance = 96.0f;
    for (;;) {
        int a = tMax.x < tMax.y ? (tMax.x < tMax.z ? 0 : 2) : (tMax.y < tMax.z ? 1 : 2);
        if (tMax[a] > maxDistance)
            return false;
        cell[a] += step[a];
        tMax[a] += tDelta[a];
        if (cell.y >= grid.Height() || cell.y < 0 || cell.x < 0 || cell.z < 0 ||
            cell.x >= grid.Width() || cell.z >= grid.Depth()) {
            return false;
        }
        if (Occludes(grid.At(cell.x, cell.y, cell.z)))
            return true;
    }
}

namespace {

void EmitFace(const BlockGrid& grid, glm::ivec3 p, BlockKind kind, int f,
              const MeshOptions& options, Vec3 toSun, std::vector<ChunkVertex>& verts,
              std::vector<uint32_t>& indices) {
    const Tables& tb = T();
    const FaceAxes& ax = kAxes[f];
    const FaceFrame& fr = tb.frames[f];
    const BlockInfo& info = Block(kind);
    glm::ivec3 q = p + ax.n;

    uint8_t flags = 0;
    if (info.emissive)
        flags |= VertexEmissive;
    if (kind == BlockKind::Water)
        flags |= VertexWater;
    if (glm::dot(fr.normal, toSun) > 0.0f) {
        Vec3 start = Vec3(p) + Vec3(0.5f) + fr.normal * 0.501f;
        if (!options.shadows || !SunBlocked(grid, start, toSun))
            flags |= VertexSunlit;
    }
    // A water surface open to the air sits a little below the block's top.
    bool lowered = kind == BlockKind::Water && grid.At(p.x, p.y + 1, p.z) != BlockKind::Water;

    uint8_t ao[4];
    uint32_t base = static_cast<uint32_t>(verts.size());
    for (int i = 0; i < 4; ++i) {
        glm::ivec3 dr = ax.r * tb.signs[f].sr[i];
        glm::ivec3 dt = ax.t * tb.signs[f].st[i];
        bool s1 = Occludes(grid.At(q.x + dr.x, q.y + dr.y, q.z + dr.z));
        bool s2 = Occludes(grid.At(q.x + dt.x, q.y + dt.y, q.z + dt.z));
        glm::ivec3 d = q + dr + dt;
        bool c = Occludes(grid.At(d.x, d.y, d.z));
        ao[i] = static_cast<uint8_t>(info.emissive ? 3 : CornerOcclusion(s1, s2, c));
        Vec3 pos = Vec3(p) + fr.corners[i];
        if (lowered && fr.corners[i].y > 0.5f)
            pos.y -= 0.125f;
        ChunkVertex v;
        v.x = pos.x;
        v.y = pos.y;
        v.z = pos.z;
        v.u = fr.uv[i].x;
        v.v = fr.uv[i].y;
        if (lowered && f != static_cast<int>(Face::PosY) && f != static_cast<int>(Face::NegY) &&
            fr.uv[i].y < 0.5f) {
            v.v = 0.125f;
        }
        v.tile = BlockTile(kind, static_cast<Face>(f));
        v.face = static_cast<uint8_t>(f);
        v.ao = ao[i];
        v.flags = flags;
        verts.push_back(v);
    }
    // Split along the brighter diagonal, so that occlusion does not bend across the quad.
    if (ao[0] + ao[2] >= ao[1] + ao[3]) {
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(base + k);
    } else {
        for (uint32_t k : {1u, 2u, 3u, 1u, 3u, 0u})
            indices.push_back(base + k);
    }
}

}  // namespace

const FaceFrame& FaceFrameOf(Face face) {
    return T().frames[static_cast<int>(face)];
}

void BuildChunkMesh(const BlockGrid& grid, int cx, int cy, int cz, const MeshOptions& options,
                    ChunkMesh& out) {
    out = ChunkMesh{};
    Vec3 toSun = Math::Normalized(options.toSun);
    std::vector<ChunkVertex> cutout;
    std::vector<uint32_t> cutoutIndices;
    int x0 = cx * ChunkSize, y0 = cy * ChunkSize, z0 = cz * ChunkSize;
    int x1 = std::min(x0 + ChunkSize, grid.Width());
    int y1 = std::min(y0 + ChunkSize, grid.Height());
    int z1 = std::min(z0 + ChunkSize, grid.Depth());
    for (int y = y0; y < y1; ++y) {
        for (int z = z0; z < z1; ++z) {
            for (int x = x0; x < x1; ++x) {
                BlockKind kind = grid.At(x, y, z);
                BlockPass pass = Block(kind).pass;
                if (pass == BlockPass::None)
                    continue;
                for (int f = 0; f < 6; ++f) {
                    glm::ivec3 q = glm::ivec3(x, y, z) + kAxes[f].n;
                    if (FaceHidden(kind, grid.At(q.x, q.y, q.z)))
                        continue;
                    if (pass == BlockPass::Transparent) {
                        EmitFace(grid, {x, y, z}, kind, f, options, toSun, out.transparent,
                                 out.transparentIndices);
                    } else if (pass == BlockPass::Cutout) {
                        EmitFace(grid, {x, y, z}, kind, f, options, toSun, cutout, cutoutIndices);
                    } else {
                        EmitFace(grid, {x, y, z}, kind, f, options, toSun, out.opaque,
                                 out.opaqueIndices);
                    }
                }
            }
        }
    }
    // Cut-out faces follow the opaque ones, so that one range can be drawn with alpha testing.
    out.cutoutIndexStart = out.opaqueIndices.size();
    uint32_t base = static_cast<uint32_t>(out.opaque.size());
    out.opaque.insert(out.opaque.end(), cutout.begin(), cutout.end());
    for (uint32_t i : cutoutIndices)
        out.opaqueIndices.push_back(base + i);
}

void SortTransparentQuads(ChunkMesh& mesh, const Vec3& eye) {
    size_t quads = mesh.transparentIndices.size() / 6;
    std::vector<float> dist(quads);
    for (size_t q = 0; q < quads; ++q) {
        Vec3 c(0);
        size_t first = mesh.transparentIndices[q * 6] / 4 * 4;  // a quad's 4 vertices are adjacent
        for (int k = 0; k < 4; ++k) {
            const ChunkVertex& v = mesh.transparent[first + static_cast<size_t>(k)];
            c += Vec3(v.x, v.y, v.z);
        }
        Vec3 d = c * 0.25f - eye;
        dist[q] = glm::dot(d, d);
    }
    std::vector<uint32_t> order(quads);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return dist[a] > dist[b]; });
    std::vector<uint32_t> sorted;
    sorted.reserve(mesh.transparentIndices.size());
    for (uint32_t q : order) {
        for (int k = 0; k < 6; ++k)
            sorted.push_back(mesh.transparentIndices[q * 6 + static_cast<size_t>(k)]);
    }
    mesh.transparentIndices.swap(sorted);
}

}  // namespace bb
