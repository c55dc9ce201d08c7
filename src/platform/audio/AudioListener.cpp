// Listener registration with the mixer.
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

namespace bb {

// Enters a listener in the mixer's list while it is enabled; disabling never creates a mixer just
// to leave it.
BB_REFLECT(AudioListener) {}

void AudioListener::OnEnable() {
    AudioSystem::Of(Engine::Current()).AddListener(*this);
}

void AudioListener::OnDisable() {
    if (auto* s = Engine::Current().GetSystem<AudioSystem>())
        s->RemoveListener(*this);
}

}  // namespace bb
