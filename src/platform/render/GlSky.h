// The sky: a gradient from horizon to zenith, a square sun and drifting blocky clouds.
#pragma once

#include <string>

#include "platform/render/RenderView.h"

namespace bb {

class SkyRenderer {
  public:
    ~SkyRenderer();
    bool Init(std::string& error);
    /// Fills what the opaque pass left empty: call after it, with depth testing (LEQUAL) on and
    /// depth writes off, so the sky's shading is spent only on pixels that show sky. Changes the
    /// depth range for a moment and leaves it 0..1.
    void Draw(const RenderView& view);

  private:
    void Use(unsigned program, const RenderView& view);
    unsigned program_ = 0, sunProgram_ = 0, sunQuadProgram_ = 0, vao_ = 0;
    Vec3 sunAxisX_{1, 0, 0}, sunAxisY_{0, 1, 0};
};

}  // namespace bb
