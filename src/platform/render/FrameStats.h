// Numbers of one frame that the debug overlay shows: engine phase times and renderer counts.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace bb {

/// Filled by the host around the engine's phases (milliseconds of the last frame); a value
/// below 0 is "not measured".
struct FrameTimings {
    double physicsMs = -1;
    double navigationMs = -1;
    double logicMs = -1;
    double engineFrameMs = -1;  // the whole RunOneFrame, rendering included
};

/// What the renderer did in its last frame.
struct RenderStats {
    int cameras = 0;
    int chunksDrawn = 0;
    int chunksTotal = 0;
    int64_t facesDrawn = 0;
    int boxesDrawn = 0;
    int particles = 0;
    int drawCalls = 0;
    double cpuMs = 0;   // time inside Render
    double meshMs = 0;  // of which building chunk meshes
    int64_t objects = 0;
    glm::ivec2 sceneSize{0};  // pixels the 3D scene was drawn at (the render scale's)
};

}  // namespace bb
