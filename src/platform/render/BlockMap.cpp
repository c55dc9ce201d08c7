// The block map component: file loading, block queries and chunk revisions.
#include "platform/render/BlockMap.h"

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

namespace bb {

namespace {
// Holds the level's grid together with a change counter for each chunk. A file goes from Awake
// through Load and LoadText to SetGrid, which replaces the grid and resets the counters; later
// edits go through SetBlock, which raises the counters of the chunks around the block. Renderers
// compare ChunkRevision values to notice both kinds of change. An empty map name passes the check
// here, and Awake then loads nothing.
void CheckMapName(const std::string& name) {
    if (std::string problem = Assets::NameProblem(name); !name.empty() && !problem.empty())
        throw LoadError("bad map name '" + name + "': " + problem);
}
}  // namespace

BB_REFLECT(BlockMap) {
    r.Field("map", &BlockMap::map, CheckMapName);
}

void BlockMap::Awake() {
    // A width above 0 means a grid was already supplied, and the file must not replace it.
    if (map.empty() || Width() > 0)
        return;
    try {
        Load();
    } catch (const LoadError& e) {
        // A level without its blocks cannot be played: stop the run with the reason.
        if (Engine::HasCurrent())
            Engine::Current().Fail(e.what());
        else
            Log::Error(e.what());
    }
}

void BlockMap::Load() {
    CheckMapName(map);
    std::string relative = "maps/" + map;
    std::string label = Assets::Path(relative).string();
    auto text = Assets::ReadText(relative);
    if (!text)
        throw LoadError(label + ": cannot read the map file");
    LoadText(*text, label);
}

void BlockMap::LoadText(const std::string& text, const std::string& label) {
    SetGrid(ParseBlockMap(text, label));
}

void BlockMap::SetGrid(BlockGrid grid) {
    grid_ = std::move(grid);
    // The counters restart at 0, so without a new generation a fresh chunk could look the same as
    // an old one.
    ++generation_;
    // The chunk counts are computed from grid_, so the new grid must be in place first. A width of
    // 17 gives two chunks.
    revisions_.assign(static_cast<size_t>(ChunksX() * ChunksY() * ChunksZ()), 0);
}

// The first grid set has generation 1, so an untouched chunk reports 65521 and one touch makes it
// 65522. Chunks outside the map report 0.
uint32_t BlockMap::ChunkRevision(int cx, int cy, int cz) const {
    if (cx < 0 || cy < 0 || cz < 0 || cx >= ChunksX() || cy >= ChunksY() || cz >= ChunksZ())
        return 0;
    // The generation keeps a chunk of a replaced grid from matching a cached one.
    return generation_ * 65521u +
           revisions_[static_cast<size_t>(cx + ChunksX() * (cz + ChunksZ() * cy))];
}

glm::ivec3 BlockMap::WorldToBlock(const Vec3& world) const {
    Vec3 local = GetTransform().InverseTransformPoint(world);
    // Floor is needed because a plain conversion rounds toward zero: -0.3 would land in block 0
    // instead of -1, which is outside.
    return glm::ivec3(glm::floor(local));
}

bool BlockMap::IsSolidAt(const Vec3& world) const {
    glm::ivec3 b = WorldToBlock(world);
    return grid_.IsSolid(b.x, b.y, b.z);
}

void BlockMap::SetBlock(int x, int y, int z, BlockKind kind) {
    if (!grid_.InBounds(x, y, z) || grid_.At(x, y, z) == kind)
        return;
    grid_.Set(x, y, z, kind);
    // Neighbouring chunks show this block's faces, occlusion and shadow too.
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                Touch(x + dx, y + dy, z + dz);
}

// The bounds test must precede the division, since -1 / 16 is 0 and would hit the first chunk. An
// edit at x = 15 touches 14 to 16, and so chunks 0 and 1.
void BlockMap::Touch(int x, int y, int z) {
    if (!grid_.InBounds(x, y, z))
        return;
    int cx = x / ChunkSize, cy = y / ChunkSize, cz = z / ChunkSize;
    ++revisions_[static_cast<size_t>(cx + ChunksX() * (cz + ChunksZ() * cy))];
}

void BlockMap::AppendStaticTriangles(std::vector<Vec3>& vertices,
                                     std::vector<uint32_t>& indices) const {
    AppendSolidFaceTriangles(grid_, GetTransform().LocalToWorldMatrix(), vertices, indices);
}

bool BlockMap::AppendStaticBoxes(std::vector<SolidBox>& boxes) const {
    const Mat4 m = GetTransform().LocalToWorldMatrix();
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            // Box axes must stay aligned with the world axes, so off-diagonal terms must be
            // exactly 0 and the scales positive. The negated comparison also refuses NaN. This
            // runs before the first push, so on false the caller's list is unchanged.
            if (r == c ? !(m[c][r] > 0) : m[c][r] != 0)
                return false;
        }
    }
    // With positive scales, min and max keep their roles after the transform.
    for (const BlockBox& b : SolidBoxes())
        boxes.push_back({Vec3(m * Vec4(Vec3(b.min), 1)), Vec3(m * Vec4(Vec3(b.max), 1))});
    return true;
}

}  // namespace bb
