// Restarts or silences the sound of its own object, for buttons and effects.
#include "audio/SoundOnOff.h"

#include "platform/audio/AudioSource.h"

namespace bb {

BB_REFLECT(SoundOnOff) {
    r.Op("SoundOn", &SoundOnOff::SoundOn);
    r.Op("SoundOff", &SoundOnOff::SoundOff);
}

void SoundOnOff::SoundOn() {
    if (auto* source = GetComponent<AudioSource>()) {
        source->SetEnabled(false);
        source->SetEnabled(true);
    }
}

void SoundOnOff::SoundOff() {
    if (auto* source = GetComponent<AudioSource>())
        source->SetEnabled(false);
}

}  // namespace bb
