// The mixer of one engine: every playing voice, summed into the output once per frame.
//
// Sources start and stop voices at once; the sound itself is mixed after LateUpdate (LateFrame)
// for as many frames as the output asks for, so a sound started in a frame begins in that
// frame's batch. Mixing is float, with per-voice volume, pitch by resampling, an optional
// distance fade to the listener, and a soft limiter that keeps the sum inside full scale.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/scene/Engine.h"

namespace bb {

class AudioSource;
class AudioListener;

class AudioSystem : public EngineSystem {
  public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    /// The mixer of `engine`, added on first use (with the silent output). Call it once at
    /// start-up: adding a system while the engine walks its systems is not safe.
    static AudioSystem& Of(Engine& engine);
    /// The mixer of the current engine.
    static AudioSystem& Get();

    void UseOutput(std::unique_ptr<AudioOutput> output);
    /// The SDL device (or SDL's dummy driver); the silent output, with a warning, when neither
    /// opens.
    void UseDeviceOutput();
    AudioOutput& Output() { return *output_; }
    /// The silent output when it is the one in use, else nullptr.
    RecordingOutput* Recorder();

    /// Holds every voice where it is (ads, the pause menu); resuming continues from there.
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }
    /// The host's own hold while the window has no focus; independent of SetPaused so that
    /// neither undoes the other.
    void SetFocusPaused(bool paused) { focusPaused_ = paused; }
    /// Also while a platform screen covers the game (TimeState::covered).
    bool Holding() const;
    /// Scales the music and the effects alike.
    void SetMasterVolume(float v);
    float MasterVolume() const { return masterVolume_; }
    void SetMusicVolume(float v);
    float MusicVolume() const { return musicVolume_; }
    void SetEffectsVolume(float v);
    float EffectsVolume() const { return effectsVolume_; }

    // Voices, as the sources ask for them.
    void Play(AudioSource& source);
    void PlayOneShot(AudioSource& source, const ClipRef& clip, float volumeScale);
    void Stop(AudioSource& source);
    void SetSourcePaused(AudioSource& source, bool paused);
    bool IsPlaying(const AudioSource& source) const;
    double MainVoiceSeconds(const AudioSource& source) const;
    size_t VoiceCount() const { return voices_.size(); }

    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);

    /// Mixes the next `frames` stereo frames into `out` (interleaved), moving every voice on.
    void Mix(float* out, int frames);
    /// What a frame of `realDt` seconds does: mixes what the output wants and hands it over.
    void Pump(double realDt);

    void LateFrame(float dt) override;

  private:
    struct Voice {
        Ref<AudioSource> source;
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in clip frames
        float volumeScale = 1;
        float gain = -1;  // applied at the end of the last batch; < 0 before the first
        bool oneShot = false;
        bool paused = false;
        bool ended = false;
    };

    void Note(AudioEvent::Kind kind, const AudioSource& source, const AudioClip& clip,
              float volume);
    float TargetGain(const AudioSource& source, const Voice& v, const AudioListener* ears) const;
    void MixVoice(Voice& v, const AudioSource& source, float target, float* out, int frames);
    const AudioListener* CurrentListener() const;

    Engine& engine_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<Voice> voices_;
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<float> buffer_;
    bool paused_ = false;
    bool focusPaused_ = false;
    float masterVolume_ = 1;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

/// Game-facing audio settings of the current engine.
class Audio {
  public:
    static void SetGlobalPause(bool paused) { AudioSystem::Get().SetPaused(paused); }
    static bool GlobalPause() { return AudioSystem::Get().Paused(); }
    static void SetMusicVolume(float v) { AudioSystem::Get().SetMusicVolume(v); }
    static float MusicVolume() { return AudioSystem::Get().MusicVolume(); }
    static void SetEffectsVolume(float v) { AudioSystem::Get().SetEffectsVolume(v); }
    static float EffectsVolume() { return AudioSystem::Get().EffectsVolume(); }
};

}  // namespace bb
