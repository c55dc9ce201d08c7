// Desktop screenshots: U writes the current frame to Desktop/Screenshots, never overwriting.
#pragma once

#include <utility>

#include "platform/scene/Engine.h"

namespace bb {

class CameraScreenshots : public Behaviour {
    BB_COMPONENT(CameraScreenshots, Behaviour)
  public:
    /// The game view's size in pixels; (0, 0) when it cannot be told.
    static std::pair<float, float> GetMainGameViewSize();

    void Start() override;
    void Update() override;
};

}  // namespace bb
