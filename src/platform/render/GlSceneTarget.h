// The picture of the 3D scene when it is drawn below the window's size, before it is scaled up.
#pragma once

#include "platform/core/Math.h"

namespace bb {

class SceneTarget {
  public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    /// Makes the target `size` pixels (kept from the last frame when it fits) and draws into it.
    /// False, and the window's own framebuffer still bound, when the driver cannot make it (said
    /// once in the log; later calls give up at once).
    bool Bind(glm::ivec2 size);
    /// Stretches the picture over the window's framebuffer and binds that again.
    void Present(glm::ivec2 windowSize);
    glm::ivec2 Size() const { return size_; }

  private:
    void Release();
    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
    glm::ivec2 size_{0};
    bool unsupported_ = false;
};

}  // namespace bb
