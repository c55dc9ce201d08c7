// Audio source operations; the voices themselves live in the engine's mixer.
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"

namespace bb {

// Publishes the source's settings and operations by name and forwards playback to the engine's
// AudioSystem, which holds the voices. Play and PlayOneShot create that mixer if it is missing,
// while Stop, the pause calls and the queries go through System and settle for doing nothing,
// false or 0 without one.
BB_REFLECT(AudioSource) {
    r.Field("clip", &AudioSource::clip);
    r.Field("volume", &AudioSource::volume);
    r.Field("pitch", &AudioSource::pitch);
    r.Field("loop", &AudioSource::loop);
    r.Field("playOnAwake", &AudioSource::playOnAwake);
    r.Field("spatialBlend", &AudioSource::spatialBlend);
    r.Field("minDistance", &AudioSource::minDistance);
    r.Field("maxDistance", &AudioSource::maxDistance);
    r.Field("mute", &AudioSource::mute);
    r.Field("isMusic", &AudioSource::isMusic);
    r.Op("Play", &AudioSource::Play);
    r.Op("Stop", &AudioSource::Stop);
    r.Op("Pause", &AudioSource::Pause);
    r.Op("UnPause", &AudioSource::UnPause);
    r.Op("SetPitch", &AudioSource::SetPitch);
    r.Op("SetVolume", &AudioSource::SetVolume);
}

AudioSystem* AudioSource::System() const {
    // Checking for an engine first lets Stop, and so OnDisable, run when there is no current
    // engine.
    return Engine::HasCurrent() ? Engine::Current().GetSystem<AudioSystem>() : nullptr;
}

void AudioSource::Awake() {
    // The mixer exists before the first sound of the run is asked for.
    AudioSystem::Of(Engine::Current());
}

void AudioSource::Play() {
    AudioSystem::Of(Engine::Current()).Play(*this);
}

void AudioSource::PlayOneShot(const ClipRef& oneShot, float volumeScale) {
    AudioSystem::Of(Engine::Current()).PlayOneShot(*this, oneShot, volumeScale);
}

void AudioSource::Stop() {
    if (AudioSystem* s = System())
        s->Stop(*this);
}

void AudioSource::Pause() {
    if (AudioSystem* s = System())
        s->SetSourcePaused(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* s = System())
        s->SetSourcePaused(*this, false);
}

bool AudioSource::IsPlaying() const {
    AudioSystem* s = System();
    return s && s->IsPlaying(*this);
}

float AudioSource::PlaybackTime() const {
    AudioSystem* s = System();
    return s ? static_cast<float>(s->MainVoiceSeconds(*this)) : 0.0f;
}

void AudioSource::SetVolume(float value) {
    // Only this setter clamps; code that writes the field directly can store 1.5, which the mixer
    // limits to 1 when it computes the gain.
    volume = Math::Clamp01(value);
}

void AudioSource::OnEnable() {
    // Each enable starts the clip from the beginning, because Play replaces the main voice.
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    // Removes one-shots as well as the main voice, so nothing is left to resume on the next
    // enable.
    Stop();
}

}  // namespace bb
