// A daily reward card's detail objects, shown on the centred card and hidden on the side ones.
#pragma once

#include <vector>

#include "platform/scene/Engine.h"

namespace bb {

/// `Specs[0]` is the detail that goes once the card has been claimed.
class LoginItemSpecs : public Behaviour {
    BB_COMPONENT(LoginItemSpecs, Behaviour)
  public:
    std::vector<Ref<GameObject>> Specs;

    void SpecOn();
    void SpecOff();
    /// Hides `Specs[0]`, if the card has one.
    void ClaimedLook();
};

}  // namespace bb
