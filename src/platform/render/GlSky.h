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
    /// depth writes off, so the sky's shading is spent only on pixels that show sky.
    void Draw(const RenderView& view);

  private:
    unsigned program_ = 0, vao_ = 0;
};

}  // namespace bb
