// Effect variety: each time its object is switched on, a random clip of its list at a random
// pitch.
#include "audio/SoundRandomiser.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"

namespace bb {

BB_REFLECT(SoundRandomiser) {
    r.Field("_as", &SoundRandomiser::_as);
    r.Field("audioArray", &SoundRandomiser::audioArray);
    r.Field("PitchMin", &SoundRandomiser::PitchMin);
    r.Field("PitchMax", &SoundRandomiser::PitchMax);
}

void SoundRandomiser::OnEnable() {
    if (_as && !audioArray.empty()) {
        _as->SetClip(
            audioArray[static_cast<size_t>(Random::Range(0, static_cast<int>(audioArray.size())))]);
        _as->Play();
    }
    if (auto* own = GetComponent<AudioSource>())
        own->SetPitch(Random::Range(PitchMin, PitchMax));
}

}  // namespace bb
