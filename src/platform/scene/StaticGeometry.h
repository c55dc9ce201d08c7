// Components that give world-space triangles of level geometry that does not move (static
// colliders, block maps), so that navigation can be built from them without knowing their kind.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace bb {

/// A world-space axis-aligned box that is solid all through.
struct SolidBox {
    Vec3 min{0};
    Vec3 max{0};
};

class StaticGeometrySource {
  public:
    virtual ~StaticGeometrySource() = default;
    /// Appends world-space triangles (three indices each, into `vertices`).
    virtual void AppendStaticTriangles(std::vector<Vec3>& vertices,
                                       std::vector<uint32_t>& indices) const = 0;
    /// A source made of world-aligned solid boxes may give those instead of its triangles
    /// (returns true): navigation then fills them whole, which is cheaper than tracing their
    /// faces and leaves no walkable floor inside them.
    virtual bool AppendStaticBoxes(std::vector<SolidBox>&) const { return false; }
};

}  // namespace bb
