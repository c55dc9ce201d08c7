// Sky shader: one screen-filling triangle, the colour picked from the view ray; the sun on a quad.
#include "platform/render/GlSky.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GlUtil.h"

namespace bb {
namespace {

// The view ray runs from the near plane to the far plane; both are affine in screen position,
// so the ray is worked out at the corners and interpolated exactly. The sun's square and glow
// are drawn again over a quad around the sun: the rest of the sky never pays for them.
const char* kVertex = R"(
uniform mat4 uInvViewProj;
#ifdef SUN_QUAD
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uCorners[4];  // directions from the eye
#endif
out vec3 vRay;
void main() {
#ifdef SUN_QUAD
    vRay = uCorners[gl_VertexID];
    gl_Position = uViewProj * vec4(uEye + vRay, 1.0);  // depth is pinned to the far plane
#else
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
#endif
}
)";

const char* kFragment = R"(
precision highp float;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uToSun;
uniform vec3 uSunAxisX;  // the sun square's axes across the sky
uniform vec3 uSunAxisY;
uniform vec3 uSunColor;
uniform float uTime;
uniform float uClouds;
in vec3 vRay;
out vec4 oColor;

float Hash(vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

void main() {
    vec3 dir = normalize(vRay);
    float up = dir.y;
    vec3 sky = mix(uHorizon, uZenith, smoothstep(0.0, 0.5, up));
    if (up < 0.0)
        sky = mix(uHorizon, uHorizon * 0.82, smoothstep(0.0, -0.35, up));

#ifdef SUN
    // A square sun, as a pixel-art world would have it.
    float facing = dot(dir, uToSun);
    if (facing > 0.0) {
        vec2 q = vec2(dot(dir, uSunAxisX), dot(dir, uSunAxisY)) / facing;
        float edge = max(abs(q.x), abs(q.y));
        sky += uSunColor * 0.22 * pow(facing, 48.0);
        if (edge < 0.05)
            sky = mix(vec3(1.0, 0.97, 0.84), vec3(1.0, 1.0, 0.95), step(edge, 0.03));
    }
#endif

    // Flat clouds of whole squares on a layer high above.
    if (uClouds > 0.5 && up > 0.02) {
        float t = (96.0 - uEye.y) / up;
        vec2 p = uEye.xz + dir.xz * t + vec2(uTime * 1.2, 0.0);
        vec2 cell = floor(p / 16.0);
        float n = Hash(cell) * 0.35 + Hash(floor(cell / 4.0)) * 0.65;
        if (n > 0.66) {
            float fade = 1.0 - smoothstep(180.0, 640.0, t);
            sky = mix(sky, vec3(0.97, 0.98, 1.0), 0.88 * fade);
        }
    }
    oColor = vec4(sky, 1.0);
}
)";

// Past 32 degrees from the sun its glow, 0.22 x pow(facing, 48), adds less than a twentieth of a
// colour step; the quad spans tan(32 degrees) either way.
constexpr float kSunReach = 0.625f;

}  // namespace

SkyRenderer::~SkyRenderer() {
    for (unsigned program : {program_, sunProgram_, sunQuadProgram_}) {
        if (program)
            glDeleteProgram(program);
    }
    glDeleteVertexArrays(1, &vao_);
}

bool SkyRenderer::Init(std::string& error) {
    const std::string sun = std::string("#define SUN 1\n") + kFragment;
    const std::string quad = std::string("#define SUN_QUAD 1\n") + kVertex;
    program_ = gl::Program("sky", kVertex, kFragment, error);
    sunProgram_ = program_ ? gl::Program("sky with sun", kVertex, sun.c_str(), error) : 0;
    sunQuadProgram_ = sunProgram_ ? gl::Program("sun", quad.c_str(), sun.c_str(), error) : 0;
    glGenVertexArrays(1, &vao_);
    return sunQuadProgram_ != 0;
}

void SkyRenderer::Use(unsigned program, const RenderView& view) {
    glUseProgram(program);
    gl::SetMat4(program, "uInvViewProj", glm::inverse(view.viewProjection));
    gl::SetVec3(program, "uEye", view.eye);
    gl::SetVec3(program, "uZenith", view.zenith);
    gl::SetVec3(program, "uHorizon", view.horizon);
    gl::SetVec3(program, "uToSun", view.toSun);
    gl::SetVec3(program, "uSunAxisX", sunAxisX_);
    gl::SetVec3(program, "uSunAxisY", sunAxisY_);
    gl::SetVec3(program, "uSunColor", view.sunColor);
    gl::SetFloat(program, "uTime", view.time);
    gl::SetFloat(program, "uClouds", view.clouds ? 1.0f : 0.0f);
}

void SkyRenderer::Draw(const RenderView& view) {
    const Vec3 side = std::abs(view.toSun.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    sunAxisX_ = glm::normalize(glm::cross(side, view.toSun));
    sunAxisY_ = glm::cross(view.toSun, sunAxisX_);
    // The quad stands between the clip planes, so the driver clips it where it passes behind
    // the eye; a camera whose planes leave no room draws the sun over the whole sky instead.
    const float zNear = std::max(view.zNear, 1e-4f);
    const float zFar = std::max(view.zFar, zNear * 1.001f);
    const float distance = std::sqrt(zNear * zFar);
    const bool quad = distance * (1 + 2 * kSunReach) < zFar;
    glBindVertexArray(vao_);
    Use(quad ? program_ : sunProgram_, view);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (quad) {
        Use(sunQuadProgram_, view);
        gl::SetMat4(sunQuadProgram_, "uViewProj", view.viewProjection);
        Vec3 corners[4];
        const Vec2 signs[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (int i = 0; i < 4; ++i) {
            corners[i] = distance * (view.toSun +
                                     kSunReach * (signs[i].x * sunAxisX_ + signs[i].y * sunAxisY_));
        }
        glUniform3fv(glGetUniformLocation(sunQuadProgram_, "uCorners"), 4, &corners[0].x);
        gl::DepthRange(1, 1);  // behind everything, as the sky it is drawn on
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl::DepthRange(0, 1);
    }
    glBindVertexArray(0);
}

}  // namespace bb
