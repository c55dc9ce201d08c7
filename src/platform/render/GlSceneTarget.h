// The picture of the 3D scene when it is drawn below the window's size, before it is scaled up.
#pragma once

#include <string>

#include "platform/core/Math.h"

namespace bb {

class SceneTarget {
  public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    /// Draws into the target's first `size` pixels; its storage is the window's size, kept
    /// while the window keeps it. False, and the window's own framebuffer still bound, when the
    /// driver cannot make it (said once in the log; later calls give up at once).
    bool Bind(glm::ivec2 size, glm::ivec2 windowSize);
    /// Stretches the picture over the window's framebuffer, which is left bound.
    void Present(glm::ivec2 windowSize);
    glm::ivec2 Size() const { return size_; }

  private:
    void Release();
    bool Fail(const std::string& why);
    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0, program_ = 0, vao_ = 0;
    glm::ivec2 storage_{0}, size_{0};
    bool unsupported_ = false;
};

}  // namespace bb
