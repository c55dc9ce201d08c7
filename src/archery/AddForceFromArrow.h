// A loose prop: resting until the first arrow reaches it, then knocked along the arrow's flight.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class AddForceFromArrow : public Behaviour {
    BB_COMPONENT(AddForceFromArrow, Behaviour)
  public:
    float ForcePower = 20;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace bb
