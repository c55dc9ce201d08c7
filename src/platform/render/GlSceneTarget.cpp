// A colour texture and depth renderbuffer at the window's size, the scene drawn into a corner of
// them and stretched over the window by one textured triangle.
#include "platform/render/GlSceneTarget.h"

#include "platform/core/Log.h"
#include "platform/render/GlUtil.h"

namespace bb {
namespace {

// One triangle over the whole window; the picture's corner is clamped half a texel in, so
// filtering never reads the unused part of the texture.
constexpr const char* kVertex = R"(
uniform vec2 uCorner;
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
    vUv = (p * 0.5 + 0.5) * uCorner;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
constexpr const char* kFragment = R"(
uniform sampler2D uPicture;
uniform vec2 uLow;
uniform vec2 uHigh;
in vec2 vUv;
out vec4 oColor;
void main() {
    oColor = vec4(texture(uPicture, clamp(vUv, uLow, uHigh)).rgb, 1.0);
}
)";

}  // namespace

SceneTarget::~SceneTarget() {
    Release();
    if (program_)
        glDeleteProgram(program_);
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
}

void SceneTarget::Release() {
    if (framebuffer_)
        glDeleteFramebuffers(1, &framebuffer_);
    if (color_)
        glDeleteTextures(1, &color_);
    if (depth_)
        glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    storage_ = size_ = glm::ivec2(0);
}

bool SceneTarget::Fail(const std::string& why) {
    Log::Error("the scaled scene cannot be drawn (" + why +
               "); drawing it at full size from now on");
    Release();
    unsupported_ = true;
    return false;
}

bool SceneTarget::Bind(glm::ivec2 size, glm::ivec2 windowSize) {
    if (unsupported_)
        return false;
    if (!program_) {
        std::string error;
        program_ = gl::Program("scaled scene", kVertex, kFragment, error);
        if (!program_)
            return Fail(error);
        glGenVertexArrays(1, &vao_);
    }
    // Storage follows the window only, so a change of scale needs no new storage (and no
    // completeness check, which waits for the GPU in a browser).
    windowSize = glm::max(windowSize, size);
    if (windowSize != storage_ || !framebuffer_) {
        Release();
        glGenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, windowSize.x, windowSize.y, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, windowSize.x, windowSize.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE)
            return Fail("incomplete framebuffer, status " + std::to_string(status));
        storage_ = windowSize;
    }
    size_ = size;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

void SceneTarget::Present(glm::ivec2 windowSize) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowSize.x, windowSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    const Vec2 texel = Vec2(1.0f) / Vec2(storage_);
    gl::SetVec2(program_, "uCorner", Vec2(size_) * texel);
    gl::SetVec2(program_, "uLow", texel * 0.5f);
    gl::SetVec2(program_, "uHigh", (Vec2(size_) - 0.5f) * texel);
    gl::SetInt(program_, "uPicture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace bb
