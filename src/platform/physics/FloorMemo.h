// Remembers a downward cast's hit on the level top of a still box, so a body walking over that
// top can answer the same cast without casting.
#pragma once

#include "platform/physics/Collider.h"
#include "platform/scene/Object.h"

namespace bb {

/// Holds one hit of a straight-down cast (all layers, triggers ignored) when it met the top face
/// of a static box whose top is level. While the box stays where it was, a cast from anywhere
/// above that face, within reach of it, meets the face there too: `Recall` gives that hit. Only
/// something else that has come between the origin and the face goes unseen, so callers still
/// cast now and then.
class FloorMemo {
  public:
    /// After a cast of `length` from `origin`; `hit` null when it met nothing.
    void Remember(const Vec3& origin, float length, const RaycastHit* hit);
    /// True, with `hit` as the cast would give it, when the remembered face answers the cast.
    bool Recall(const Vec3& origin, float length, RaycastHit& hit) const;

  private:
    Ref<BoxCollider> box_;
    RaycastHit hit_;
    Mat4 pose_{1};
    Mat4 inverse_{1};
    Vec3 size_{0};
    Vec3 center_{0};
};

}  // namespace bb
