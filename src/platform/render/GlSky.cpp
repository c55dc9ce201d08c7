// Sky shader: one screen-filling triangle, the colour picked from the view ray.
#include "platform/render/GlSky.h"

#include <cmath>

#include "platform/render/GlUtil.h"

namespace bb {
namespace {

// The view ray runs from the near plane to the far plane; both are affine in screen position,
// so the ray is worked out at the corners and interpolated exactly.
const char* kVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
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

    // A square sun, as a pixel-art world would have it.
    float facing = dot(dir, uToSun);
    if (facing > 0.0) {
        vec2 q = vec2(dot(dir, uSunAxisX), dot(dir, uSunAxisY)) / facing;
        float edge = max(abs(q.x), abs(q.y));
        sky += uSunColor * 0.22 * pow(facing, 48.0);
        if (edge < 0.05)
            sky = mix(vec3(1.0, 0.97, 0.84), vec3(1.0, 1.0, 0.95), step(edge, 0.03));
    }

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

}  // namespace

SkyRenderer::~SkyRenderer() {
    if (program_)
        glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
}

bool SkyRenderer::Init(std::string& error) {
    program_ = gl::Program("sky", kVertex, kFragment, error);
    glGenVertexArrays(1, &vao_);
    return program_ != 0;
}

void SkyRenderer::Draw(const RenderView& view) {
    glUseProgram(program_);
    gl::SetMat4(program_, "uInvViewProj", glm::inverse(view.viewProjection));
    gl::SetVec3(program_, "uEye", view.eye);
    gl::SetVec3(program_, "uZenith", view.zenith);
    gl::SetVec3(program_, "uHorizon", view.horizon);
    gl::SetVec3(program_, "uToSun", view.toSun);
    const Vec3 side = std::abs(view.toSun.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const Vec3 axisX = glm::normalize(glm::cross(side, view.toSun));
    gl::SetVec3(program_, "uSunAxisX", axisX);
    gl::SetVec3(program_, "uSunAxisY", glm::cross(view.toSun, axisX));
    gl::SetVec3(program_, "uSunColor", view.sunColor);
    gl::SetFloat(program_, "uTime", view.time);
    gl::SetFloat(program_, "uClouds", view.clouds ? 1.0f : 0.0f);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace bb
