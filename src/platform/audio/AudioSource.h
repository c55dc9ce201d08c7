// A sound player on an object: its clip, how loud and how high it plays, and one-shot overlays.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace bb {

class AudioSystem;

/// Plays `clip` as its main voice (Play restarts it) and any number of one-shots over it.
/// Silent while disabled or on a hidden object: disabling, hiding or destroying stops all its
/// voices; enabling with `playOnAwake` starts `clip` from the beginning. Volume, pitch, mute,
/// loop and distance apply live to voices already playing.
class AudioSource : public Behaviour {
    BB_COMPONENT(AudioSource, Behaviour)
  public:
    ClipRef clip;
    float volume = 1;         // 0..1
    float pitch = 1;          // playback rate; 2 plays an octave up in half the time
    bool loop = false;        // the main voice repeats; one-shots never do
    bool playOnAwake = true;  // play `clip` whenever the source is enabled
    float spatialBlend = 0;   // 0: same everywhere; 1: fades with distance to the listener
    float minDistance = 1;    // full loudness within this distance
    float maxDistance = 50;   // no quieter than at this distance
    bool mute = false;        // plays on, silently
    bool isMusic = false;     // scaled by the music volume setting instead of the effects one

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    /// Plays `oneShot` once over whatever plays, at volume × `volumeScale`; leaves `clip` as is.
    void PlayOneShot(const ClipRef& oneShot, float volumeScale = 1);
    /// True while any voice of this source plays (held by a global pause still counts).
    bool IsPlaying() const;
    /// Seconds into the main voice's clip; 0 when it does not play.
    float PlaybackTime() const;
    void SetPitch(float value) { pitch = value; }
    void SetVolume(float value);
    void SetClip(const ClipRef& value) { clip = value; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    AudioSystem* System() const;
};

}  // namespace bb
