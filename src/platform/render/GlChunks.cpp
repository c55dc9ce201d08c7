// Chunk meshes on the GPU: upload, frustum culling, the opaque, cut-out and transparent passes.
#include "platform/render/GlChunks.h"

#include <algorithm>
#include <chrono>

#include "platform/render/GlUtil.h"
#include "platform/render/ShaderCommon.h"
#include "platform/scene/GameObject.h"

namespace bb {
namespace {

// What every chunk vertex shader starts with: the vertex layout of ChunkVertex and the normals
// of the six faces.
const char* kChunkInputs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aInfo;  // tile, face, occlusion 0..3, flags
uniform mat4 uViewProj;
uniform mat4 uModel;
const vec3 kNormals[6] = vec3[6](vec3(1.0, 0.0, 0.0), vec3(-1.0, 0.0, 0.0), vec3(0.0, 1.0, 0.0),
                                 vec3(0.0, -1.0, 0.0), vec3(0.0, 0.0, 1.0), vec3(0.0, 0.0, -1.0));
)";

// Opaque and cut-out faces: a block face is flat and its light varies only with the corner
// occlusion, which the light depends on linearly, so light and fog are worked out per corner and
// the fragment does one texture read.
const char* kSolidVertex = R"(
uniform vec3 uEye;
out vec2 vUv;
out vec3 vLight;
out float vFog;
flat out float vLayer;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    gl_Position = uViewProj * world;
    vUv = aUv;
    vLayer = aInfo.x;
    int flags = int(aInfo.w + 0.5);
    vec3 normal = normalize(mat3(uModel) * kNormals[int(aInfo.y + 0.5)]);
    vLight = (flags & 2) != 0 ? vec3(1.0)
                              : Lighting(normal, float(flags & 1), 0.5 + aInfo.z / 6.0);
    vFog = FogAmount(distance(world.xyz, uEye));
}
)";

// Without `discard` the driver can test depth before shading, which the front-to-back order
// of the opaque chunks then turns into skipped fragments.
const char* kSolidFragment = R"(
out vec4 oColor;
void main() {
    vec4 tex = texture(uAtlas, vec3(vUv, vLayer));
#ifdef CUTOUT
    if (tex.a < 0.5)
        discard;
#endif
    oColor = vec4(mix(tex.rgb * vLight, uFogColor, vFog), tex.a);
}
)";

// Water and glass, blended: light is worked out per corner as for solid faces; water ripples and
// catches the sun toward the eye, so the view direction, and the fog from its length, stay per
// fragment.
const char* kWaterVertex = R"(
out vec2 vUv;
out vec3 vWorld;
out vec3 vLight;
flat out float vLayer;
flat out vec3 vNormal;
flat out int vFlags;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    gl_Position = uViewProj * world;
    vWorld = world.xyz;
    vUv = aUv;
    vLayer = aInfo.x;
    vNormal = normalize(mat3(uModel) * kNormals[int(aInfo.y + 0.5)]);
    int flags = int(aInfo.w + 0.5);
    vFlags = flags;
    vLight = (flags & 2) != 0 ? vec3(1.0) : Lighting(vNormal, float(flags & 1), 0.5 + aInfo.z / 6.0);
}
)";

// Declares its own inputs instead of taking the shared atlas ones, since it needs the world
// position and flags per fragment. Flag 4 marks water: its texture drifts with time, by (0.5, 0.2)
// of a tile at uTime 10. The glint shows on upward, sunlit faces and is narrow: a dot product of
// 0.99 to the power 80 leaves 0.45, and 0.95 leaves 0.02. Water also gains up to 0.2 alpha at
// grazing angles.
const char* kWaterFragment = R"(
precision highp float;
precision highp sampler2DArray;
uniform sampler2DArray uAtlas;
uniform float uTime;
uniform vec3 uEye;
in vec2 vUv;
in vec3 vWorld;
in vec3 vLight;
flat in float vLayer;
flat in vec3 vNormal;
flat in int vFlags;
out vec4 oColor;
void main() {
    bool water = (vFlags & 4) != 0;
    vec2 uv = water ? vUv + vec2(uTime * 0.05, uTime * 0.02) : vUv;
    vec4 tex = texture(uAtlas, vec3(uv, vLayer));
    if (tex.a < 0.01)
        discard;
    vec3 color = tex.rgb * vLight;
    float alpha = tex.a;
    vec3 eyeward = uEye - vWorld;
    float distance = length(eyeward);
    if (water) {
        vec3 toEye = eyeward / max(distance, 1e-4);
        vec3 h = normalize(toEye + uToSun);
        float sunlit = float(vFlags & 1);
        float glint = pow(max(dot(vNormal, h), 0.0), 80.0) * sunlit * step(0.5, vNormal.y);
        color += uSunColor * glint * 0.8;
        alpha = min(1.0, alpha + glint * 0.5 + (1.0 - abs(dot(toEye, vNormal))) * 0.2);
    }
    oColor = vec4(ApplyFog(color, distance), alpha);
}
)";

}  // namespace

// The GPU side of one chunk. Index 0 of the arrays holds opaque and cut-out faces in shared
// buffers, index 1 the transparent ones, whose indices are rewritten as the eye moves.
struct ChunkRenderer::Chunk {
    int cx = 0, cy = 0, cz = 0;
    uint32_t revision = ~0u;
    bool built = false;
    GLuint vao[2] = {0, 0}, vbo[2] = {0, 0}, ibo[2] = {0, 0};
    // opaqueCount covers both kinds of solid face, with cut-out indices starting at cutoutStart:
    // 600 and 480 mean 480 opaque indices, then 120 cut-out ones.
    GLsizei opaqueCount = 0, cutoutStart = 0;
    GLsizei transparentCount = 0;
    // Kept for re-sorting the transparent faces as the eye moves.
    ChunkMesh transparent;
    // A place far from any likely eye, so the first draw sees a large move and sorts.
    Vec3 sortedFor{1e9f};
    Vec3 lo{0}, hi{0};  // map-local bounds
    // Frees GL objects, so a chunk must die while the context is current. Names still 0, for a
    // chunk that was never uploaded, are ignored.
    ~Chunk() {
        glDeleteVertexArrays(2, vao);
        glDeleteBuffers(2, vbo);
        glDeleteBuffers(2, ibo);
    }
};

// The chunks of one map together with the light they were built for. seen is a mark that Sync
// clears and sets again to find maps no longer listed.
struct ChunkRenderer::MapChunks {
    Ref<BlockMap> map;
    // In the map's own space. Zero is no direction, so the first Sync finds a difference from a
    // real sun direction.
    Vec3 toSun{0};
    bool shadows = true;
    std::vector<std::unique_ptr<Chunk>> chunks;
    bool seen = false;
};

ChunkRenderer::ChunkRenderer() = default;

ChunkRenderer::~ChunkRenderer() {
    Clear();
    for (unsigned program : {opaqueProgram_, cutoutProgram_, waterProgram_}) {
        if (program)
            glDeleteProgram(program);
    }
}

// Builds the three programs in a chain where each is tried only if the one before succeeded, so
// testing the last one covers all. Programs made before a failure are left for the destructor.
bool ChunkRenderer::Init(std::string& error) {
    const std::string lighting = shader::kLighting;
    const std::string solidVertex = lighting + kChunkInputs + kSolidVertex;
    const std::string waterVertex = lighting + kChunkInputs + kWaterVertex;
    const std::string solid = lighting + shader::kLitAtlasInputs + kSolidFragment;
    // The define has to come before the shared source for the #ifdef in the fragment body to see
    // it; apart from that the solid and cut-out programs are the same.
    const std::string cutout = "#define CUTOUT 1\n" + solid;
    const std::string water = lighting + kWaterFragment;
    opaqueProgram_ = gl::Program("chunk", solidVertex.c_str(), solid.c_str(), error);
    cutoutProgram_ = opaqueProgram_
                         ? gl::Program("cut-out chunk", solidVertex.c_str(), cutout.c_str(), error)
                         : 0;
    waterProgram_ =
        cutoutProgram_ ? gl::Program("water chunk", waterVertex.c_str(), water.c_str(), error) : 0;
    return waterProgram_ != 0;
}

void ChunkRenderer::Clear() {
    maps_.clear();
}

// Fills both buffer sets of a chunk and takes over the transparent part of the mesh. It works for
// a first build and for a rebuild, which keeps the GL names and replaces their contents.
void ChunkRenderer::Upload(Chunk& c, ChunkMesh&& mesh) {
    auto setup = [](GLuint& vao, GLuint& vbo, GLuint& ibo) {
        // A zero name means this set was never made. The attribute layout is stored in the vertex
        // array, so it is described once and survives later refills of the buffer.
        if (!vao) {
            glGenVertexArrays(1, &vao);
            glGenBuffers(1, &vbo);
            glGenBuffers(1, &ibo);
            glBindVertexArray(vao);
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            // The index buffer binding belongs to the vertex array, so it must be made while that
            // array is bound; afterwards binding the array is enough to bring it back.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
            const GLsizei stride = sizeof(ChunkVertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                  (void*)offsetof(ChunkVertex, x));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                                  (void*)offsetof(ChunkVertex, u));
            glEnableVertexAttribArray(2);
            // Four bytes starting at tile, not normalised: tile 7 arrives in the shader as 7.0.
            // The tile, face, occlusion and flag bytes must therefore stay adjacent and in this
            // order.
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                                  (void*)offsetof(ChunkVertex, tile));
        }
        glBindVertexArray(vao);
        // Unlike the index buffer, this binding is not restored by the vertex array, and the
        // glBufferData that follows would otherwise fill another buffer.
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
    };
    setup(c.vao[0], c.vbo[0], c.ibo[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.opaque.size() * sizeof(ChunkVertex)),
                 mesh.opaque.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.opaqueIndices.size() * sizeof(uint32_t)),
                 mesh.opaqueIndices.data(), GL_STATIC_DRAW);
    c.opaqueCount = GLsizei(mesh.opaqueIndices.size());
    c.cutoutStart = GLsizei(mesh.cutoutIndexStart);

    setup(c.vao[1], c.vbo[1], c.ibo[1]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.transparent.size() * sizeof(ChunkVertex)),
                 mesh.transparent.data(), GL_STATIC_DRAW);
    // Marked dynamic because DrawTransparent replaces these indices after a re-sort, while the
    // vertices stay as they are.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 GLsizeiptr(mesh.transparentIndices.size() * sizeof(uint32_t)),
                 mesh.transparentIndices.data(), GL_DYNAMIC_DRAW);
    c.transparentCount = GLsizei(mesh.transparentIndices.size());
    glBindVertexArray(0);

    // Starts from an empty mesh so that no opaque data is kept in memory; sorting needs just the
    // transparent vertices and indices.
    c.transparent = ChunkMesh{};
    c.transparent.transparent = std::move(mesh.transparent);
    c.transparent.transparentIndices = std::move(mesh.transparentIndices);
    // The new indices come in the mesher's order, so any earlier sort no longer counts and the
    // next draw must sort again.
    c.sortedFor = Vec3(1e9f);
    c.built = true;
}

// Brings the GPU meshes in line with the given maps: creates entries for new maps, rebuilds chunks
// whose blocks or light changed and drops maps not in the list. Returns the milliseconds all of
// that took, uploads included. Drawing uses what the last call left behind, so it has to run
// before the draws of a frame.
double ChunkRenderer::Sync(const std::vector<BlockMap*>& maps, const Vec3& toSunWorld,
                           bool shadows) {
    auto start = std::chrono::steady_clock::now();
    for (auto& [id, m] : maps_)
        m->seen = false;
    for (BlockMap* map : maps) {
        auto& entry = maps_[map->InstanceId()];
        // An entry is also replaced when its id now belongs to another map object, so the old
        // map's meshes are not shown for the new one.
        if (!entry || entry->map.Get() != map) {
            entry = std::make_unique<MapChunks>();
            entry->map = map;
        }
        MapChunks& mc = *entry;
        mc.seen = true;
        // Light is baked into the meshes in map space, so turning a map changes this direction
        // just as moving the sun does, while shifting the map does not.
        Vec3 toSun = Math::Normalized(map->GetTransform().InverseTransformDirection(toSunWorld));
        bool relight = glm::distance(toSun, mc.toSun) > 1e-3f || shadows != mc.shadows;
        mc.toSun = toSun;
        mc.shadows = shadows;
        size_t want = size_t(map->ChunksX() * map->ChunksY() * map->ChunksZ());
        if (mc.chunks.size() != want) {
            // Dropping the chunks frees their buffers; the new ones start with built false and are
            // all meshed in the loop further down.
            mc.chunks.clear();
            for (int cy = 0; cy < map->ChunksY(); ++cy)
                for (int cz = 0; cz < map->ChunksZ(); ++cz)
                    for (int cx = 0; cx < map->ChunksX(); ++cx) {
                        auto c = std::make_unique<Chunk>();
                        c->cx = cx;
                        c->cy = cy;
                        c->cz = cz;
                        c->lo = Vec3(cx, cy, cz) * float(ChunkSize);
                        // Cut off at the map's edge so culling does not count empty space: in a
                        // map 2.5 chunks wide the last column is half a chunk wide.
                        c->hi = glm::min(c->lo + Vec3(float(ChunkSize)),
                                         Vec3(map->Width(), map->Height(), map->Depth()));
                        mc.chunks.push_back(std::move(c));
                    }
        }
        MeshOptions options;
        options.toSun = toSun;
        options.shadows = shadows;
        for (auto& c : mc.chunks) {
            uint32_t rev = map->ChunkRevision(c->cx, c->cy, c->cz);
            // built is checked first, so a fresh chunk is meshed whatever its starting revision
            // number happens to match.
            if (c->built && c->revision == rev && !relight)
                continue;
            ChunkMesh mesh;
            BuildChunkMesh(map->Grid(), c->cx, c->cy, c->cz, options, mesh);
            Upload(*c, std::move(mesh));
            c->revision = rev;
        }
    }
    // A map left out of the list loses its entry, and with it its GL buffers. erase returns the
    // next iterator, so the loop advances by hand only when it keeps an entry.
    for (auto it = maps_.begin(); it != maps_.end();) {
        if (!it->second->seen)
            it = maps_.erase(it);
        else
            ++it;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Sets what stays the same for all chunks of a pass. Uniforms belong to a program, so this is
// needed for each program in use; uModel is left to the caller because it differs per map.
void ChunkRenderer::Begin(unsigned program, const RenderView& view, unsigned atlasTexture) {
    glUseProgram(program);
    gl::SetMat4(program, "uViewProj", view.viewProjection);
    gl::SetVec3(program, "uEye", view.eye);
    gl::SetFloat(program, "uTime", view.time);
    gl::SetLighting(program, view);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, atlasTexture);
    gl::SetInt(program, "uAtlas", 0);
}

namespace {
// Transforms the eight corners and takes their extremes. For a rotated map the result is larger
// than the chunk itself, so culling may keep a chunk that is just out of view but does not lose a
// visible one.
void WorldBounds(const Mat4& m, const Vec3& lo, const Vec3& hi, Vec3& wlo, Vec3& whi) {
    // Starts inside out, so the first corner replaces both bounds.
    wlo = Vec3(1e30f);
    whi = Vec3(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose low or high per axis: i = 5 gives high x, low y, high z.
        Vec3 p((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        Vec3 w = Vec3(m * Vec4(p, 1));
        wlo = glm::min(wlo, w);
        whi = glm::max(whi, w);
    }
}
}  // namespace

// Gives the map if this view should draw it, else null: when the map is gone, its object is
// inactive in the hierarchy, or its layer is not in the view's mask. Both draw methods rely on it
// to skip such maps.
BlockMap* ChunkRenderer::DrawnMap(const MapChunks& mc, const RenderView& view) {
    BlockMap* map = mc.map.Get();
    if (!map || !map->GetGameObject().ActiveInHierarchy())
        return nullptr;
    return ((view.cullingMask >> (map->GetGameObject().Layer() & 31)) & 1) ? map : nullptr;
}

// Gathers the visible chunks of all maps into one list, sorts it nearest first and walks it twice,
// for the opaque and then the cut-out index range of each chunk.
void ChunkRenderer::DrawOpaque(const RenderView& view, unsigned atlasTexture,
                               ChunkDrawStats& stats) {
    struct Item {
        const Chunk* chunk;
        const Mat4* model;
        float distance;
    };
    std::vector<Mat4> models;
    // Items keep pointers into this vector, so it must not reallocate while it grows; there is at
    // most one matrix per map, which this reserves.
    models.reserve(maps_.size());
    std::vector<Item> items;
    for (auto& [id, mc] : maps_) {
        BlockMap* map = DrawnMap(*mc, view);
        if (!map)
            continue;
        models.push_back(map->GetTransform().LocalToWorldMatrix());
        const Mat4& model = models.back();
        for (auto& c : mc->chunks) {
            // Counted before the empty and culling tests, so chunksTotal includes chunks without
            // solid faces. The counts add up over views.
            ++stats.chunksTotal;
            if (c->opaqueCount <= 0)
                continue;
            Vec3 lo, hi;
            WorldBounds(model, c->lo, c->hi, lo, hi);
            if (!view.BoxVisible(lo, hi))
                continue;
            ++stats.chunksDrawn;
            // Nearest first, so nearer faces hide farther ones before they are shaded.
            Vec3 nearest = glm::clamp(view.eye, lo, hi);
            // The distance is to the closest point of the bounds and is 0 when the eye is inside
            // them, so the chunk around the viewer comes first.
            items.push_back({c.get(), &model, glm::distance(nearest, view.eye)});
        }
    }
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.distance < b.distance; });
    for (int pass = 0; pass < 2; ++pass) {
        // Cut-out faces (leaves) come second, in a program of their own that tests alpha.
        const unsigned program = pass == 0 ? opaqueProgram_ : cutoutProgram_;
        // The program is bound at the first chunk that has something to draw, so a scene without
        // cut-out faces does no setup for that pass.
        bool begun = false;
        // Chunks of different maps can alternate in the sorted list, so uModel is set again
        // whenever the matrix pointer changes. It starts as null in each pass because the other
        // program has its own uModel.
        const Mat4* bound = nullptr;
        for (const Item& it : items) {
            const Chunk& c = *it.chunk;
            // With cutoutStart 480 and opaqueCount 600, the first pass draws indices 0 to 479 and
            // the second the 120 from 480 on.
            GLsizei first = pass == 0 ? 0 : c.cutoutStart;
            GLsizei count = pass == 0 ? c.cutoutStart : c.opaqueCount - c.cutoutStart;
            if (count <= 0)
                continue;
            if (!begun) {
                Begin(program, view, atlasTexture);
                begun = true;
            }
            if (bound != it.model) {
                gl::SetMat4(program, "uModel", *it.model);
                bound = it.model;
            }
            glBindVertexArray(c.vao[0]);
            // The last argument is an offset in bytes, not indices: first = 480 becomes 1920.
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                           (void*)(size_t(first) * sizeof(uint32_t)));
            // A quad is two triangles, hence six indices.
            stats.quadsDrawn += count / 6;
            ++stats.drawCalls;
        }
    }
    glBindVertexArray(0);
}

// Draws water and glass farthest first, ordered on two levels: chunks by the distance of their
// centre, and quads within a chunk by the sort stored in its index buffer.
void ChunkRenderer::DrawTransparent(const RenderView& view, unsigned atlasTexture,
                                    ChunkDrawStats& stats) {
    struct Item {
        Chunk* chunk;
        Mat4 model;
        float distance;
    };
    std::vector<Item> items;
    for (auto& [id, mc] : maps_) {
        BlockMap* map = DrawnMap(*mc, view);
        if (!map)
            continue;
        Mat4 model = map->GetTransform().LocalToWorldMatrix();
        Mat4 toLocal = glm::inverse(model);
        // The kept vertices are in map space, so the eye is brought there once instead of moving
        // each quad into the world.
        Vec3 eyeLocal = Vec3(toLocal * Vec4(view.eye, 1));
        for (auto& c : mc->chunks) {
            if (c->transparentCount == 0)
                continue;
            Vec3 lo, hi;
            WorldBounds(model, c->lo, c->hi, lo, hi);
            if (!view.BoxVisible(lo, hi))
                continue;
            // Sorting and uploading are skipped while the eye stays within 0.75 map units of where
            // the chunk was last sorted. Culled chunks do not get this far and catch up when they
            // come into view.
            if (glm::distance(eyeLocal, c->sortedFor) > 0.75f) {
                SortTransparentQuads(c->transparent, eyeLocal);
                c->sortedFor = eyeLocal;
                // Binding the vertex array also binds its index buffer, the target of the upload
                // that follows.
                glBindVertexArray(c->vao[1]);
                // New storage rather than an overwrite, which would wait for earlier draws.
                glBufferData(
                    GL_ELEMENT_ARRAY_BUFFER,
                    GLsizeiptr(c->transparent.transparentIndices.size() * sizeof(uint32_t)),
                    c->transparent.transparentIndices.data(), GL_DYNAMIC_DRAW);
            }
            Vec3 centre = Vec3(model * Vec4((c->lo + c->hi) * 0.5f, 1));
            items.push_back({c.get(), model, glm::distance(centre, view.eye)});
        }
    }
    if (items.empty())
        return;
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
    // One program serves all transparent faces, so it is set up once after the early return; the
    // matrix is then set per chunk.
    Begin(waterProgram_, view, atlasTexture);
    for (const Item& it : items) {
        gl::SetMat4(waterProgram_, "uModel", it.model);
        glBindVertexArray(it.chunk->vao[1]);
        glDrawElements(GL_TRIANGLES, it.chunk->transparentCount, GL_UNSIGNED_INT, nullptr);
        stats.quadsDrawn += it.chunk->transparentCount / 6;
        ++stats.drawCalls;
    }
    // Leaves no vertex array bound, so a later index buffer binding cannot change the one stored
    // in this chunk.
    glBindVertexArray(0);
}

}  // namespace bb
