// What every draw pass needs to know of the camera and the light for one view.
#pragma once

#include <array>

#include "platform/core/Math.h"

namespace bb {

struct RenderView {
    Mat4 view{1}, projection{1}, viewProjection{1};
    Vec3 eye{0};
    Vec3 forward{0, 0, 1};
    float zNear = 0.1f, zFar = 200;
    glm::ivec2 viewport{1, 1};
    Vec3 toSun{0, 1, 0};  // unit, toward the sun
    Vec3 sunColor{1};     // colour × intensity
    Vec3 ambient{0.5f};   // colour × intensity
    Vec3 zenith{0.4f, 0.6f, 1.0f};
    Vec3 horizon{0.8f};
    Vec3 fogColor{0.8f};
    float fogStart = 48, fogEnd = 180;
    bool fog = true;
    bool clouds = true;
    float time = 0;  // seconds, for water ripples and drifting clouds
    int cullingMask = -1;
    std::array<Vec4, 6> frustum{};  // planes: dot(xyz, p) + w >= 0 inside

    /// True unless the world box lies wholly outside a frustum plane.
    bool BoxVisible(const Vec3& lo, const Vec3& hi) const {
        for (const Vec4& pl : frustum) {
            Vec3 far(pl.x > 0 ? hi.x : lo.x, pl.y > 0 ? hi.y : lo.y, pl.z > 0 ? hi.z : lo.z);
            if (pl.x * far.x + pl.y * far.y + pl.z * far.z + pl.w < 0)
                return false;
        }
        return true;
    }
};

/// Fills the frustum planes from viewProjection.
void ExtractFrustum(RenderView& view);

}  // namespace bb
