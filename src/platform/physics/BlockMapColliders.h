// Makes a block map solid: static box colliders from the map's merged solid boxes, at load.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

/// Beside a BlockMap on the same object. Each merged box of solid blocks becomes a child object
/// "Solid" with a BoxCollider, on this object's layer and with its tag (what a floor probe
/// reads); water stays open.
class BlockMapColliders : public Behaviour {
    BB_COMPONENT(BlockMapColliders, Behaviour)
  public:
    void Start() override;
    int ColliderCount() const { return count_; }

  private:
    int count_ = 0;
};

}  // namespace bb
