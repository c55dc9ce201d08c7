// The walking player's controller: desktop or touch controls, and the view lock others set.
#pragma once

#include "archery/MouseLook.h"
#include "platform/scene/Engine.h"

namespace bb {

class FirstPersonController : public Behaviour {
    BB_COMPONENT(FirstPersonController, Behaviour)
  public:
    bool PcControls = false;
    bool LockRotateView = false;
    MouseLook m_MouseLook;
};

}  // namespace bb
