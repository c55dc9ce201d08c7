// Fires ads on a fixed timer: interstitial, interstitial, rewarded, rewarded, and again.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class AdRepeater : public Behaviour {
    BB_COMPONENT(AdRepeater, Behaviour)
  public:
    float secondsFirst = 0;
    float secondsRepeating = 0;

    void Start() override;
    void _Repeate();
};

}  // namespace bb
