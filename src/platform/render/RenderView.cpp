// Frustum planes of a view, for culling chunks and models.
#include "platform/render/RenderView.h"

namespace bb {

void ExtractFrustum(RenderView& view) {
    const Mat4& m = view.viewProjection;
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    view.frustum = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vec4& p : view.frustum) {
        float len = glm::length(Vec3(p));
        if (len > 0)
            p /= len;
    }
}

}  // namespace bb
