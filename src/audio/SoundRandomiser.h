// Effect variety: each time its object is switched on, a random clip of its list at a random
// pitch.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Engine.h"

namespace bb {

class AudioSource;

class SoundRandomiser : public Behaviour {
    BB_COMPONENT(SoundRandomiser, Behaviour)
  public:
    Ref<AudioSource> _as;
    std::vector<ClipRef> audioArray;
    float PitchMin = 1.0f;
    float PitchMax = 1.5f;

    void OnEnable() override;
};

}  // namespace bb
