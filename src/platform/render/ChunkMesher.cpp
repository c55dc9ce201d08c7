// Chunk meshing: visible faces merged where they look alike, corner occlusion, baked sun shadow.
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

// One block face as the mesher finds it, before neighbours that look the same are merged.
struct FaceLook {
    bool shown = false;
    bool alone = false;  // corners that differ in occlusion, or a water side cut short
    bool lowered = false;
    BlockKind kind = BlockKind::Air;
    uint8_t tile = 0, flags = 0;
    uint8_t ao[4] = {0, 0, 0, 0};
    bool MergesWith(const FaceLook& o) const {
        return shown && o.shown && !alone && !o.alone && kind == o.kind && tile == o.tile &&
               flags == o.flags && ao[0] == o.ao[0] && lowered == o.lowered;
    }
};

// Merged faces are lit from their corners like single ones, which is exact for a flat face of one
// occlusion; fog from the corners bends a little over long faces, so they stay short. Water and
// glass are blended, where overlapping faces would show, so they are not merged.
constexpr int kLongestSolidFace = 8;
constexpr int kLongestClearFace = 1;

int AxisOf(const glm::ivec3& v) {
    return v.x != 0 ? 0 : (v.y != 0 ? 1 : 2);
}

FaceLook DescribeFace(const BlockGrid& grid, glm::ivec3 p, BlockKind kind, int f,
                      const MeshOptions& options, Vec3 toSun) {
    const Tables& tb = T();
    const FaceAxes& ax = kAxes[f];
    const FaceFrame& fr = tb.frames[f];
    const BlockInfo& info = Block(kind);
    glm::ivec3 q = p + ax.n;
    FaceLook face;
    face.shown = true;
    face.kind = kind;
    face.tile = BlockTile(kind, static_cast<Face>(f));
    if (info.emissive)
        face.flags |= VertexEmissive;
    if (kind == BlockKind::Water)
        face.flags |= VertexWater;
    if (glm::dot(fr.normal, toSun) > 0.0f) {
        Vec3 start = Vec3(p) + Vec3(0.5f) + fr.normal * 0.501f;
        if (!options.shadows || !SunBlocked(grid, start, toSun))
            face.flags |= VertexSunlit;
    }
    // A water surface open to the air sits a little below the block's top.
    face.lowered = kind == BlockKind::Water && grid.At(p.x, p.y + 1, p.z) != BlockKind::Water;
    for (int i = 0; i < 4; ++i) {
        glm::ivec3 dr = ax.r * tb.signs[f].sr[i];
        glm::ivec3 dt = ax.t * tb.signs[f].st[i];
        bool s1 = Occludes(grid.At(q.x + dr.x, q.y + dr.y, q.z + dr.z));
        bool s2 = Occludes(grid.At(q.x + dt.x, q.y + dt.y, q.z + dt.z));
        glm::ivec3 d = q + dr + dt;
        bool c = Occludes(grid.At(d.x, d.y, d.z));
        face.ao[i] = static_cast<uint8_t>(info.emissive ? 3 : CornerOcclusion(s1, s2, c));
    }
    const bool side = f != static_cast<int>(Face::PosY) && f != static_cast<int>(Face::NegY);
    face.alone = face.ao[0] != face.ao[1] || face.ao[0] != face.ao[2] || face.ao[0] != face.ao[3] ||
                 (face.lowered && side);
    return face;
}

// Where a long face meets the corners of shorter ones along its edge, rounding in the rasteriser
// can leave single pixels between them uncovered. Solid faces reach this far past their edges,
// so that neighbours overlap instead; the overhang is under a pixel beyond arm's length.
constexpr float kSolidOverhang = 1.0f / 512;

// The face of `f` over `w` x `h` blocks from block `p` (the lowest corner along the face's
// texture axes), its texture repeated once a block, reaching `overhang` past its edges.
void EmitFace(const FaceLook& face, int f, glm::ivec3 p, int w, int h, float overhang,
              std::vector<ChunkVertex>& verts, std::vector<uint32_t>& indices) {
    const FaceAxes& ax = kAxes[f];
    const FaceFrame& fr = T().frames[f];
    const int along = AxisOf(ax.r), across = AxisOf(ax.t);
    uint32_t base = static_cast<uint32_t>(verts.size());
    for (int i = 0; i < 4; ++i) {
        const Vec3& corner = fr.corners[i];
        const float outAlong = corner[along] > 0.5f ? 1.0f : -1.0f;
        const float outAcross = corner[across] > 0.5f ? 1.0f : -1.0f;
        Vec3 pos = Vec3(p) + corner;
        pos[along] += corner[along] * float(w - 1) + outAlong * overhang;
        pos[across] += corner[across] * float(h - 1) + outAcross * overhang;
        if (face.lowered && corner.y > 0.5f)
            pos.y -= 0.125f;
        ChunkVertex v;
        v.x = pos.x;
        v.y = pos.y;
        v.z = pos.z;
        // The overhang carries the texture on, so texels stay where the blocks put them.
        v.u = fr.uv[i].x * float(w) + (fr.uv[i].x > 0.5f ? overhang : -overhang);
        v.v = fr.uv[i].y * float(h) + (fr.uv[i].y > 0.5f ? overhang : -overhang);
        if (face.lowered && f != static_cast<int>(Face::PosY) &&
            f != static_cast<int>(Face::NegY) && fr.uv[i].y < 0.5f) {
            v.v = 0.125f;
        }
        v.tile = face.tile;
        v.face = static_cast<uint8_t>(f);
        v.ao = face.ao[i];
        v.flags = face.flags;
        verts.push_back(v);
    }
    // Split along the brighter diagonal, so that occlusion does not bend across the quad.
    const uint8_t* ao = face.ao;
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
    const glm::ivec3 lo(cx * ChunkSize, cy * ChunkSize, cz * ChunkSize);
    const glm::ivec3 hi =
        glm::min(lo + glm::ivec3(ChunkSize), glm::ivec3(grid.Width(), grid.Height(), grid.Depth()));
    const glm::ivec3 size = glm::max(hi - lo, glm::ivec3(0));
    auto cell = [&](glm::ivec3 p) {
        glm::ivec3 l = p - lo;
        return size_t((l.y * size.z + l.z) * size.x + l.x);
    };
    // Every shown face of the chunk, by face direction.
    std::vector<FaceLook> faces[6];
    for (auto& list : faces)
        list.resize(size_t(size.x) * size_t(size.y) * size_t(size.z));
    for (int y = lo.y; y < hi.y; ++y) {
        for (int z = lo.z; z < hi.z; ++z) {
            for (int x = lo.x; x < hi.x; ++x) {
                BlockKind kind = grid.At(x, y, z);
                if (Block(kind).pass == BlockPass::None)
                    continue;
                for (int f = 0; f < 6; ++f) {
                    glm::ivec3 q = glm::ivec3(x, y, z) + kAxes[f].n;
                    if (!FaceHidden(kind, grid.At(q.x, q.y, q.z)))
                        faces[f][cell({x, y, z})] =
                            DescribeFace(grid, {x, y, z}, kind, f, options, toSun);
                }
            }
        }
    }
    std::vector<ChunkVertex> cutout;
    std::vector<uint32_t> cutoutIndices;
    std::vector<uint8_t> merged;
    for (int f = 0; f < 6; ++f) {
        const int along = AxisOf(kAxes[f].r), across = AxisOf(kAxes[f].t);
        const int normal = 3 - along - across;
        std::vector<FaceLook>& list = faces[f];
        merged.assign(list.size(), 0);
        glm::ivec3 p;
        for (p[normal] = lo[normal]; p[normal] < hi[normal]; ++p[normal]) {
            for (p[across] = lo[across]; p[across] < hi[across]; ++p[across]) {
                for (p[along] = lo[along]; p[along] < hi[along]; ++p[along]) {
                    const size_t at = cell(p);
                    const FaceLook& face = list[at];
                    if (!face.shown || merged[at])
                        continue;
                    const BlockPass pass = Block(face.kind).pass;
                    const int longest =
                        pass == BlockPass::Transparent ? kLongestClearFace : kLongestSolidFace;
                    // Grow along the texture's right, then whole rows up, while the look holds.
                    int w = 1, h = 1;
                    auto joins = [&](glm::ivec3 q) {
                        const size_t i = cell(q);
                        return !merged[i] && face.MergesWith(list[i]);
                    };
                    glm::ivec3 q = p;
                    for (q[along] = p[along] + 1; w < longest && q[along] < hi[along];
                         ++q[along], ++w) {
                        if (!joins(q))
                            break;
                    }
                    for (bool rowJoins = true; rowJoins && h < longest;) {
                        q = p;
                        q[across] = p[across] + h;
                        if (q[across] >= hi[across])
                            break;
                        for (int k = 0; k < w && rowJoins; ++k, ++q[along])
                            rowJoins = joins(q);
                        if (rowJoins)
                            ++h;
                    }
                    for (int j = 0; j < h; ++j) {
                        q = p;
                        q[across] += j;
                        for (int k = 0; k < w; ++k, ++q[along])
                            merged[cell(q)] = 1;
                    }
                    if (pass == BlockPass::Transparent)
                        EmitFace(face, f, p, w, h, 0, out.transparent, out.transparentIndices);
                    else if (pass == BlockPass::Cutout)
                        EmitFace(face, f, p, w, h, kSolidOverhang, cutout, cutoutIndices);
                    else
                        EmitFace(face, f, p, w, h, kSolidOverhang, out.opaque, out.opaqueIndices);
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
