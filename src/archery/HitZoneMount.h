// Puts a hit zone onto a part of an animated model, so that the zone follows the part.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

/// A model's parts come from its prefab and take no components of their own there, so a creature
/// prefab carries its zones beside the model and each moves onto its part when created.
class HitZoneMount : public Behaviour {
    BB_COMPONENT(HitZoneMount, Behaviour)
  public:
    /// The part to ride on; the zone keeps its own local pose, now relative to the part.
    Ref<Transform> Part;

    void Awake() override;
};

}  // namespace bb
