// The hit flash: plays its animation afresh each time it is shown.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class HitScreen : public Behaviour {
    BB_COMPONENT(HitScreen, Behaviour)
  public:
    void OnEnable() override;
    /// The flash's animation calls this at its end, so the next hit shows it afresh.
    void HitEnd();
};

}  // namespace bb
