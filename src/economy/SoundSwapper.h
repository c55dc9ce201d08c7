// The shop's sounds: the next of several click sounds in turn, and the equip sound.
#pragma once

#include <vector>

#include "platform/scene/Engine.h"

namespace bb {

/// Each sound is an object whose audio plays whenever it is shown, so playing one is hiding it
/// and showing it again.
class SoundSwapper : public Behaviour {
    BB_COMPONENT(SoundSwapper, Behaviour)
  public:
    std::vector<Ref<GameObject>> Sound;
    int SoundIndex = 0;
    Ref<GameObject> EquipSnd;

    void SoundSwap();
    void Equip();
};

}  // namespace bb
