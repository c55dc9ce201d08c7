// Restarts or silences the sound of its own object, for buttons and effects.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class SoundOnOff : public Behaviour {
    BB_COMPONENT(SoundOnOff, Behaviour)
  public:
    /// Switches the object's audio source off and on again: one that plays when enabled starts
    /// its clip from the beginning.
    void SoundOn();
    void SoundOff();
};

}  // namespace bb
