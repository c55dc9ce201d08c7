// Box instances: one unit cube mesh, per-box transform, colour, tiles and light.
#include "platform/render/GlBoxes.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ChunkMesher.h"
#include "platform/render/GlUtil.h"
#include "platform/render/ShaderCommon.h"

namespace bb {
namespace {

// Collects boxes during a frame and draws them as instances of one cube, each with its own
// transform, colours and tiles. Add turns a model box into a ready GPU record plus the bounds,
// layer and transparency flag that Draw filters by; particle cubes go the same way. Draw can run
// several times over the same entries, once per view and per opaque or see-through pass, since it
// leaves them in place until Reset. The shader inputs, BoxInstance and the attribute setup in Init
// describe one layout and must change together.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in float aFace;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
layout(location = 8) in vec4 iTilesA;
layout(location = 9) in vec4 iTilesB;
uniform mat4 uViewProj;
uniform vec3 uEye;
out vec2 vUv;
out vec3 vLight;
out float vFog;
flat out float vLayer;
flat out vec4 vColor;
flat out vec3 vEmission;
const vec3 kNormals[6] = vec3[6](vec3(1.0, 0.0, 0.0), vec3(-1.0, 0.0, 0.0), vec3(0.0, 1.0, 0.0),
                                 vec3(0.0, -1.0, 0.0), vec3(0.0, 0.0, 1.0), vec3(0.0, 0.0, -1.0));
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    gl_Position = uViewProj * vec4(world, 1.0);
    mat3 m = mat3(iRow0.x, iRow1.x, iRow2.x, iRow0.y, iRow1.y, iRow2.y, iRow0.z, iRow1.z, iRow2.z);
    int face = int(aFace + 0.5);
    vec3 size = vec3(length(m[0]), length(m[1]), length(m[2]));
    vec2 faceSize = face < 2 ? size.zy : (face < 4 ? size.xz : size.xy);
    bool stretch = face == 4 && iTilesB.w > 0.5;
    // Tiles repeat every half unit, so that texels keep one size over every part.
    vUv = stretch ? aUv : aUv * faceSize * 2.0;
    vLayer = face < 4 ? iTilesA[face] : iTilesB[face - 4];
    vColor = iColor;
    vEmission = iEmission.rgb;
    // A box's faces are flat and its lower part a little darker: light that varies linearly
    // over a face, so it is worked out at the corners.
    float shade = 0.82 + 0.18 * (aPos.y + 0.5);
    vLight = iEmission.w > 0.5 ? vec3(1.0) : Lighting(normalize(m * kNormals[face]), iTilesB.z, shade);
    vFog = FogAmount(distance(world, uEye));
}
)";

// Emission is added after the light, so it shows in shadow too. Nearly invisible fragments are
// dropped before that, and fog changes the colour but not the alpha.
const char* kFragment = R"(
flat in vec4 vColor;
flat in vec3 vEmission;
out vec4 oColor;
void main() {
    vec4 tex = texture(uAtlas, vec3(vUv, vLayer));
    float alpha = tex.a * vColor.a;
    if (alpha < 0.02)
        discard;
    vec3 color = tex.rgb * vColor.rgb * vLight + vEmission;
    oColor = vec4(mix(color, uFogColor, vFog), alpha);
}
)";

// Six tightly packed floats; Init addresses uv at float 3 and the face at float 5 by number, so a
// reordering here must be matched there.
struct CubeVertex {
    float x, y, z, u, v, face;
};

}  // namespace

BoxRenderer::~BoxRenderer() {
    if (program_)
        glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &cubeVbo_);
    glDeleteBuffers(1, &instanceVbo_);
}

bool BoxRenderer::Init(std::string& error) {
    // The shared lighting source goes in front because the shader bodies call its functions and
    // GLSL needs them declared before use.
    const std::string vertex = std::string(shader::kLighting) + kVertex;
    const std::string fragment =
        std::string(shader::kLighting) + shader::kLitAtlasInputs + kFragment;
    program_ = gl::Program("box", vertex.c_str(), fragment.c_str(), error);
    if (!program_)
        return false;
    std::vector<CubeVertex> cube;
    for (int f = 0; f < 6; ++f) {
        // The loop index doubles as the face number in the shader, so the Face order must match
        // kNormals there and the tile order in tilesA and tilesB.
        const FaceFrame& fr = FaceFrameOf(static_cast<Face>(f));
        // Two triangles from four corners: 6 faces of 6 vertices make the 36 that Draw asks for.
        for (int k : {0, 1, 2, 0, 2, 3}) {
            // Centres the cube on the origin; the shader's shading counts on y running from -0.5
            // to 0.5, giving 0.82 at the bottom and 1.0 at the top.
            Vec3 p = fr.corners[k] - Vec3(0.5f);
            cube.push_back({p.x, p.y, p.z, fr.uv[k].x, fr.uv[k].y, float(f)});
        }
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &cubeVbo_);
    glGenBuffers(1, &instanceVbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, cubeVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(cube.size() * sizeof(CubeVertex)), cube.data(),
                 GL_STATIC_DRAW);
    const GLsizei cs = sizeof(CubeVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, cs, (void*)0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, cs, (void*)(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, cs, (void*)(5 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei is = sizeof(BoxInstance);
    // BoxInstance is seven groups of four floats: three rows, colour, emission and two tile
    // groups. Group i goes to location 3 + i at byte 16 * i, so group 6, tilesB, is location 9 at
    // byte 96.
    for (int i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(GLuint(3 + i));
        glVertexAttribPointer(GLuint(3 + i), 4, GL_FLOAT, GL_FALSE, is,
                              (void*)(size_t(i) * 4 * sizeof(float)));
        // Advances once per instance rather than per vertex, so all 36 vertices of a box read the
        // same record.
        glVertexAttribDivisor(GLuint(3 + i), 1);
    }
    glBindVertexArray(0);
    return true;
}

void BoxRenderer::Reset() {
    entries_.clear();
}

namespace {
// glm indexes column first, so m[c][r] turns the matrix into rows. The fourth row is left out, as
// it is 0, 0, 0, 1 for an affine transform.
void FillTransform(BoxInstance& b, const Mat4& m) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            b.row[r][c] = m[c][r];
}
// Half the diagonal of the transformed unit cube, taken from its axis lengths, so rotation does
// not change it: sides 2, 2 and 1 give 0.5 * sqrt(9) = 1.5.
float Radius(const Mat4& m) {
    return 0.5f * std::sqrt(glm::dot(Vec3(m[0]), Vec3(m[0])) + glm::dot(Vec3(m[1]), Vec3(m[1])) +
                            glm::dot(Vec3(m[2]), Vec3(m[2])));
}
}  // namespace

void BoxRenderer::Add(const Mat4& toWorld, const ModelBox& box, const Color& emission, float sunlit,
                      int layer) {
    Entry e;
    Mat4 m = toWorld * box.LocalMatrix();
    FillTransform(e.instance, m);
    const Color& c = box.color;
    float rgba[4] = {c.r, c.g, c.b, c.a};
    std::copy(rgba, rgba + 4, e.instance.color);
    // The fourth value switches the lighting off in the shader; the emission colour is added
    // whether or not the box glows.
    float em[4] = {emission.r, emission.g, emission.b, box.glow ? 1.0f : 0.0f};
    std::copy(em, em + 4, e.instance.emission);
    for (int f = 0; f < 4; ++f)
        e.instance.tilesA[f] = float(box.FaceTile(f));
    e.instance.tilesB[0] = float(box.FaceTile(4));
    e.instance.tilesB[1] = float(box.FaceTile(5));
    e.instance.tilesB[2] = sunlit;
    // Affects the +Z face alone. With 1 the tile covers that face once; with 0 it repeats like the
    // others, three times along a side 1.5 long.
    e.instance.tilesB[3] = box.front.tile != Tile::Cloth ? 1.0f : 0.0f;
    e.centre = Vec3(m[3]);
    e.radius = Radius(m);
    e.layer = layer;
    // Settles which of the two passes draws the box; the small margin keeps an alpha that is 1 but
    // for rounding among the opaque ones.
    e.transparent = c.a < 0.999f;
    entries_.push_back(e);
}

// Builds a one-off ModelBox and goes through Add, so particles share the culling and sorting of
// model boxes. The size sits in the box, the matrix holds just rotation and position, and black
// emission adds nothing.
void BoxRenderer::AddCube(const Vec3& position, const Quat& rotation, float size,
                          const Color& color, bool glow, float sunlit, int layer) {
    ModelBox box;
    box.size = Vec3(size);
    box.color = color;
    box.tile = TileRef(Tile::Plain);
    box.glow = glow;
    Mat4 m = glm::translate(Mat4(1), position) * glm::mat4_cast(rotation);
    Add(m, box, Color(0, 0, 0, 1), sunlit, layer);
}

void BoxRenderer::Draw(const RenderView& view, unsigned atlasTexture, bool transparent,
                       BoxDrawStats& stats) {
    std::vector<const Entry*> visible;
    for (const Entry& e : entries_) {
        // Masking with 31 keeps the shift within the bits of a 32-bit mask: layer 33 tests bit 1.
        if (e.transparent != transparent || !((view.cullingMask >> (e.layer & 31)) & 1))
            continue;
        // Tests the cube around the bounding sphere, which is larger than the box but holds at any
        // rotation.
        if (!view.BoxVisible(e.centre - Vec3(e.radius), e.centre + Vec3(e.radius)))
            continue;
        visible.push_back(&e);
    }
    if (visible.empty())
        return;
    // Blending depends on what is already in the picture, so the farthest centre goes first.
    // Opaque boxes keep the order they were added in.
    if (transparent) {
        std::sort(visible.begin(), visible.end(), [&](const Entry* a, const Entry* b) {
            return glm::distance(a->centre, view.eye) > glm::distance(b->centre, view.eye);
        });
    }
    upload_.clear();
    for (const Entry* e : visible)
        upload_.push_back(e->instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Fresh storage each draw (the opaque and the blended draw of every camera), so the
    // driver need not finish the draws that read the last instances before taking new ones.
    instanceCapacity_ = std::max(upload_.size(), instanceCapacity_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_ * sizeof(BoxInstance)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(upload_.size() * sizeof(BoxInstance)),
                    upload_.data());

    glUseProgram(program_);
    gl::SetMat4(program_, "uViewProj", view.viewProjection);
    gl::SetVec3(program_, "uEye", view.eye);
    gl::SetLighting(program_, view);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, atlasTexture);
    gl::SetInt(program_, "uAtlas", 0);
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 36, GLsizei(upload_.size()));
    glBindVertexArray(0);
    // Adds to the caller's counts, so several passes and views sum up.
    stats.boxesDrawn += int(upload_.size());
    ++stats.drawCalls;
}

}  // namespace bb
