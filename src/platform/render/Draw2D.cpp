// The 2D batch: one streamed vertex buffer, solid, glyph and atlas-tile texels in one shader.
#include "platform/render/Draw2D.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GlUtil.h"

namespace bb {
namespace {

// Turns 2D drawing calls into coloured triangles in one CPU-side vertex list and sends them to GL
// in as few draws as it can. Each shape ends in Push, mostly by way of Quad, and carries its own
// mode and layer, so solid rectangles, glyphs and atlas tiles can mix in one batch. Init must
// succeed first; then each batch runs from Begin through the shape calls to End. The list goes out
// at End, or earlier when a glyph needs another font texture, and vertices keep the order of the
// calls, so later shapes land over earlier ones.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLayerMode;
layout(location = 3) in vec4 aColor;
uniform vec2 uSize;
out vec2 vUv;
out vec4 vColor;
flat out vec2 vLayerMode;
void main() {
    gl_Position = vec4(aPos / uSize * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vLayerMode = aLayerMode;
}
)";

// Glyphs take the red channel of the font texture as coverage, which scales alpha and leaves the
// colour alone; tiles multiply all four channels. Fragments with no alpha left are dropped.
const char* kFragment = R"(
precision highp float;
precision highp sampler2DArray;
uniform sampler2D uFont;
uniform sampler2DArray uAtlas;
in vec2 vUv;
in vec4 vColor;
flat in vec2 vLayerMode;
out vec4 oColor;
void main() {
    vec4 c = vColor;
    if (vLayerMode.y > 1.5)
        c *= texture(uAtlas, vec3(vUv, vLayerMode.x));
    else if (vLayerMode.y > 0.5)
        c.a *= texture(uFont, vUv).r;
    if (c.a <= 0.0)
        discard;
    oColor = c;
}
)";

// Travels as a float vertex attribute; the fragment shader splits the values halfway, at 0.5 and
// 1.5, so a new mode needs a new threshold there.
constexpr float kSolid = 0, kGlyph = 1, kTile = 2;

// Clamps before narrowing: without it 1.2 would become 306 and wrap to 50. Rounds to nearest, so
// 0.5 gives 128.
uint8_t Byte(float v) {
    return uint8_t(std::lround(Math::Clamp01(v) * 255.0f));
}

}  // namespace

Draw2D::Draw2D() = default;

// Needs the GL context still current. After a failed Init the names are still 0, which the
// glDelete calls ignore.
Draw2D::~Draw2D() {
    if (program_)
        glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

bool Draw2D::Init(std::string& error) {
    program_ = gl::Program("2d", kVertex, kFragment, error);
    if (!program_)
        return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei s = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, s, (void*)offsetof(Vertex, x));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, s, (void*)offsetof(Vertex, u));
    glEnableVertexAttribArray(2);
    // Reads layer and mode as one vec2, so the two must stay neighbours in Vertex, in that order.
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, (void*)offsetof(Vertex, layer));
    glEnableVertexAttribArray(3);
    // Normalised: byte 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, (void*)offsetof(Vertex, rgba));
    glBindVertexArray(0);
    return true;
}

void Draw2D::Begin(glm::ivec2 size, unsigned atlasTexture) {
    // At least one pixel each way, because the vertex shader divides by this size.
    size_ = glm::max(size, glm::ivec2(1));
    atlas_ = atlasTexture;
    drawCalls_ = 0;
    vertices_.clear();
}

void Draw2D::End() {
    Flush();
}

void Draw2D::Push(float x, float y, float u, float v, float layer, float mode, const Color& c) {
    vertices_.push_back(
        Vertex{x, y, u, v, layer, mode, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}});
}

// Two triangles sharing the diagonal from bottom left to top right. Screen y grows upward while v
// grows downward, and the corner colours are interpolated into the gradient.
void Draw2D::Quad(const Rect& r, Vec2 uv0, Vec2 uv1, float layer, float mode, const Color& top,
                  const Color& bottom) {
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    // uv0 is the top-left corner, so the bottom edge takes uv1.y.
    Push(x0, y0, uv0.x, uv1.y, layer, mode, bottom);
    Push(x1, y0, uv1.x, uv1.y, layer, mode, bottom);
    Push(x1, y1, uv1.x, uv0.y, layer, mode, top);
    Push(x0, y0, uv0.x, uv1.y, layer, mode, bottom);
    Push(x1, y1, uv1.x, uv0.y, layer, mode, top);
    Push(x0, y1, uv0.x, uv0.y, layer, mode, top);
}

void Draw2D::DrawRect(const Rect& r, const Color& c) {
    Quad(r, Vec2(0), Vec2(1), 0, kSolid, c, c);
}

// The side strips stop short of the top and bottom ones, so a see-through colour is not blended
// twice at the corners: height 10 with t 2 gives sides 6 high.
void Draw2D::DrawFrame(const Rect& r, float t, const Color& c) {
    DrawRect({r.x, r.y, r.width, t}, c);
    DrawRect({r.x, r.y + r.height - t, r.width, t}, c);
    DrawRect({r.x, r.y + t, t, r.height - 2 * t}, c);
    DrawRect({r.x + r.width - t, r.y + t, t, r.height - 2 * t}, c);
}

void Draw2D::DrawGradient(const Rect& r, const Color& top, const Color& bottom) {
    Quad(r, Vec2(0), Vec2(1), 0, kSolid, top, bottom);
}

void Draw2D::DrawTile(const Rect& r, Tile tile, const Color& c, int quarterTurns) {
    // The remainder of a negative number is negative in C++, so it is shifted into 0..3: -1
    // becomes 3, one clockwise quarter.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (turns == 0) {
        Quad(r, Vec2(0), Vec2(1), float(tile), kTile, c, c);
        return;
    }
    // Corners bottom-left, bottom-right, top-right, top-left and their texel corners; turned
    // counter-clockwise, each screen corner shows the texel of the corner before it.
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const Vec2 corner[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    auto at = [&](int i) {
        // With one turn, corner 1 (bottom right) takes uv[0], the tile's bottom-left texel; adding
        // 4 keeps the index from going negative.
        const Vec2 t = uv[(i + 4 - turns) % 4];
        Push(corner[i].x, corner[i].y, t.x, t.y, float(tile), kTile, c);
    };
    for (int i : {0, 1, 2, 0, 2, 3})
        at(i);
}

void Draw2D::DrawHorizontalFill(const Rect& r, float amount, const Color& c, int tile) {
    float a = Math::Clamp01(amount);
    Rect part{r.x, r.y, r.width * a, r.height};
    // The texture is cropped along with the rectangle, so a tile is uncovered rather than
    // squeezed: amount 0.25 draws a quarter of the width with u from 0 to 0.25.
    Quad(part, Vec2(0), Vec2(a, 1), float(std::max(tile, 0)), tile >= 0 ? kTile : kSolid, c, c);
}

void Draw2D::DrawVerticalFill(const Rect& r, float amount, const Color& c, int tile) {
    float a = Math::Clamp01(amount);
    Rect part{r.x, r.y, r.width, r.height * a};
    // v runs downward, so the bottom part of the tile is its high end: amount 0.25 takes v from
    // 0.75 to 1.
    Quad(part, Vec2(0, 1 - a), Vec2(1, 1), float(std::max(tile, 0)), tile >= 0 ? kTile : kSolid, c,
         c);
}

void Draw2D::DrawRadialFill(const Rect& r, float amount, const Color& c, int tile) {
    float a = Math::Clamp01(amount);
    if (a <= 0)
        return;
    float mode = tile >= 0 ? kTile : kSolid, layer = float(std::max(tile, 0));
    Vec2 centre = r.Center(), half = r.Size() * 0.5f;
    // A point on the rectangle's edge at angle phi clockwise from the top.
    auto edge = [&](float phi) {
        Vec2 d(std::sin(phi), std::cos(phi));
        // Dividing by the larger component pushes the unit circle out to a square: 45 degrees
        // gives (1, 1), the top-right corner once scaled by half.
        d /= std::max(std::abs(d.x), std::abs(d.y));
        return centre + d * half;
    };
    auto uv = [&](Vec2 p) { return Vec2((p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height); };
    float end = a * 2 * Math::Pi;
    // The fan needs a point at each rectangle corner it passes, or a triangle would cut that
    // corner off. Amount 0.5 gives 0, 45, 135 and 180 degrees, hence three triangles.
    std::vector<float> angles{0};
    for (int k = 0; k < 4; ++k) {
        float corner = (0.25f + 0.5f * float(k)) * Math::Pi;
        if (corner < end)
            angles.push_back(corner);
    }
    angles.push_back(end);
    Vec2 uc = uv(centre);
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vec2 p0 = edge(angles[i]), p1 = edge(angles[i + 1]);
        Vec2 u0 = uv(p0), u1 = uv(p1);
        // Clockwise on screen; drawn without face culling.
        Push(centre.x, centre.y, uc.x, uc.y, layer, mode, c);
        Push(p0.x, p0.y, u0.x, u0.y, layer, mode, c);
        Push(p1.x, p1.y, u1.x, u1.y, layer, mode, c);
    }
}

void Draw2D::DrawGlyph(const Rect& r, Vec2 uv0, Vec2 uv1, const Color& c, unsigned fontTexture) {
    // A batch can sample just one font texture, so the glyphs gathered so far must be drawn with
    // the old one before font_ changes. Solid and tile quads never force this.
    if (fontTexture != font_) {
        Flush();
        font_ = fontTexture;
    }
    Quad(r, uv0, uv1, 0, kGlyph, c, c);
}

void Draw2D::Flush() {
    if (vertices_.empty())
        return;
    glUseProgram(program_);
    gl::SetVec2(program_, "uSize", Vec2(size_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_);
    gl::SetInt(program_, "uFont", 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, atlas_);
    gl::SetInt(program_, "uAtlas", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // The vertex array remembers this buffer for its attributes, but the upload calls below write
    // to whatever is bound to GL_ARRAY_BUFFER, which is separate state.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Fresh storage for every batch: writing into storage that an earlier draw of the frame
    // still reads would make the driver finish everything queued before it first.
    capacity_ = std::max(vertices_.size(), capacity_);
    // Room for the largest batch so far: after one of 600 vertices, a batch of 60 still allocates
    // 600 and fills the first 60.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
    glBindVertexArray(0);
    ++drawCalls_;
    vertices_.clear();
}

}  // namespace bb
