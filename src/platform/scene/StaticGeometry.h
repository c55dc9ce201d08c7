// Components that give world-space triangles of level geometry that does not move (static
// colliders, block maps), so that navigation can be built from them without knowing their kind.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace bb {

class StaticGeometrySource {
  public:
    virtual ~StaticGeometrySource() = default;
    /// Appends world-space triangles (three indices each, into `vertices`).
    virtual void AppendStaticTriangles(std::vector<Vec3>& vertices,
                                       std::vector<uint32_t>& indices) const = 0;
};

}  // namespace bb
