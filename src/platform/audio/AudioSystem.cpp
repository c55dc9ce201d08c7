// Voices, mixing and the frame pump.
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlAudioOutput.h"
#include "platform/core/Log.h"

namespace bb {
namespace {

// Keeps the list of playing voices, mixes them to stereo and feeds the output. Play and
// PlayOneShot append voices, Stop erases them, and pausing only flags them. Each LateFrame calls
// Pump, which asks the output how many frames it wants and has Mix fill them in chunks of at most
// this size. For each voice Mix takes a gain from TargetGain and lets MixVoice add its samples,
// then it limits the sum. Source settings are read anew for each chunk, which is how changes reach
// voices already playing.
constexpr int kChunkFrames = 1024;
constexpr float kMaxPitch = 16;
// The limiter leaves everything up to -1 dBFS untouched and bends the rest toward a ceiling
// just under full scale, so a crowd of voices saturates softly instead of wrapping or clipping.
constexpr float kKnee = 0.891f;
constexpr float kCeiling = 0.98f;

float Limit(float x) {
    float a = std::fabs(x);
    if (a <= kKnee)
        return x;
    // The curve leaves the knee with slope 1, so there is no corner, and tanh never exceeds 1, so
    // the result stays within kCeiling. An input of 1.0 comes out near 0.966.
    float bent = kKnee + (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee));
    return x < 0 ? -bent : bent;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), output_(std::make_unique<RecordingOutput>()) {}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<AudioSystem>())
        return *s;
    return *static_cast<AudioSystem*>(engine.AddSystem(std::make_unique<AudioSystem>(engine)));
}

AudioSystem& AudioSystem::Get() {
    return Of(Engine::Current());
}

void AudioSystem::UseOutput(std::unique_ptr<AudioOutput> output) {
    // A null output is replaced by a recorder, so output_ is never null and Pump and Note can use
    // it unchecked.
    output_ = output ? std::move(output) : std::make_unique<RecordingOutput>();
}

void AudioSystem::UseDeviceOutput() {
    std::string error;
    if (auto sdl = SdlAudioOutput::Open(error)) {
        // Error text beside an opened output marks the fallback driver, not a failure.
        if (!error.empty())
            Log::Info("audio: no sound device (" + error + "); playing into the dummy driver");
        UseOutput(std::move(sdl));
        return;
    }
    Log::Warning("audio: cannot open any output (" + error + "); sound is off");
    UseOutput(std::make_unique<RecordingOutput>());
}

bool AudioSystem::Holding() const {
    return paused_ || focusPaused_ || engine_.Time().covered;
}

RecordingOutput* AudioSystem::Recorder() {
    return dynamic_cast<RecordingOutput*>(output_.get());
}

void AudioSystem::SetMasterVolume(float v) {
    masterVolume_ = Math::Clamp01(v);
}

void AudioSystem::SetMusicVolume(float v) {
    musicVolume_ = Math::Clamp01(v);
}
void AudioSystem::SetEffectsVolume(float v) {
    effectsVolume_ = Math::Clamp01(v);
}

void AudioSystem::Note(AudioEvent::Kind kind, const AudioSource& source, const AudioClip& clip,
                       float volume) {
    AudioEvent e;
    e.kind = kind;
    e.clip = clip.Name();
    e.source = source.Name();
    e.volume = volume;
    e.pitch = source.pitch;
    // One-shots never repeat, so their events report no loop even when the source's flag is set.
    e.loop = kind == AudioEvent::Kind::Play && source.loop;
    e.music = source.isMusic;
    e.time = engine_.Time().unscaledTime;
    e.frame = engine_.Time().frameCount;
    output_->Note(e);
}

void AudioSystem::Play(AudioSource& source) {
    if (!source.IsActiveAndEnabled() || !source.clip)
        return;
    // Only the main voice is replaced; one-shots keep sounding. The guard above returns first, so
    // Play without a clip leaves a running voice alone.
    std::erase_if(voices_, [&](const Voice& v) { return !v.oneShot && v.source == &source; });
    Voice v;
    v.source = &source;
    // The voice keeps its own share of the clip, so assigning another clip to the source takes
    // effect only at the next Play.
    v.clip = source.clip.Shared();
    voices_.push_back(std::move(v));
    Note(AudioEvent::Kind::Play, source, *source.clip, source.volume);
}

void AudioSystem::PlayOneShot(AudioSource& source, const ClipRef& clip, float volumeScale) {
    if (!source.IsActiveAndEnabled() || !clip)
        return;
    Voice v;
    v.source = &source;
    v.clip = clip.Shared();
    // A negative scale would invert the wave, so it becomes 0; values above 1 are allowed.
    v.volumeScale = std::max(0.0f, volumeScale);
    v.oneShot = true;
    voices_.push_back(std::move(v));
    Note(AudioEvent::Kind::OneShot, source, *clip, source.volume * v.volumeScale);
}

void AudioSystem::Stop(AudioSource& source) {
    std::shared_ptr<const AudioClip> stopped;
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.source != &source)
            return false;
        // All stopped voices share one event, which names the main voice's clip if there is one,
        // otherwise the first one-shot's. With one-shot A, main M and one-shot B in the list, it
        // names M.
        if (!stopped || !v.oneShot)
            stopped = v.clip;
        return true;
    });
    if (stopped)
        Note(AudioEvent::Kind::Stop, source, *stopped, source.volume);
}

void AudioSystem::SetSourcePaused(AudioSource& source, bool paused) {
    for (Voice& v : voices_) {
        if (v.source == &source)
            v.paused = paused;
    }
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    for (const Voice& v : voices_) {
        if (v.source.Get() == &source && !v.paused && !v.ended)
            return true;
    }
    return false;
}

double AudioSystem::MainVoiceSeconds(const AudioSource& source) const {
    for (const Voice& v : voices_) {
        // Position counts clip frames, so this is time within the clip, not time elapsed: frame
        // 11025 at 22050 Hz is 0.5 s at any pitch.
        if (v.source.Get() == &source && !v.oneShot)
            return v.position / v.clip->SampleRate();
    }
    return 0;
}

void AudioSystem::AddListener(AudioListener& listener) {
    // Removing first prevents duplicates and puts a re-enabled listener last, so CurrentListener
    // prefers the one enabled earliest.
    RemoveListener(listener);
    listeners_.emplace_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
    std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return !l || l == &listener; });
}

const AudioListener* AudioSystem::CurrentListener() const {
    for (const Ref<AudioListener>& l : listeners_) {
        if (l && l->IsActiveAndEnabled())
            return l.Get();
    }
    return nullptr;
}

float AudioSystem::TargetGain(const AudioSource& source, const Voice& v,
                              const AudioListener* ears) const {
    if (source.mute)
        return 0;
    float gain = Math::Clamp01(source.volume) * v.volumeScale * masterVolume_ *
                 (source.isMusic ? musicVolume_ : effectsVolume_);
    float blend = Math::Clamp01(source.spatialBlend);
    if (ears && blend > 0) {
        // The 0.01 floor keeps the fade's divisor above zero, and raising far to near keeps the
        // clamp range in order.
        float near = std::max(source.minDistance, 0.01f);
        float far = std::max(source.maxDistance, near);
        float d = Math::Distance(source.GetTransform().Position(), ears->GetTransform().Position());
        // With near 1 and far 50, a distance of 4 gives 0.25, and a blend of 0.5 makes that 0.625.
        // Beyond 50 the fade stays at 0.02.
        float fade = near / Math::Clamp(d, near, far);
        gain *= Math::Lerp(1.0f, fade, blend);
    }
    return gain;
}

void AudioSystem::MixVoice(Voice& v, const AudioSource& source, float target, float* out,
                           int frames) {
    const AudioClip& clip = *v.clip;
    const int64_t length = clip.Frames();
    // An empty clip has no frame to read and would make the loop wrap divide by zero.
    if (length == 0) {
        v.ended = true;
        return;
    }
    const bool loops = !v.oneShot && source.loop;
    // Clip frames advanced per output frame: a 44100 Hz clip on a 22050 Hz output at pitch 1 moves
    // by 2. A pitch of 0 or below holds the position still.
    const double step = static_cast<double>(clip.SampleRate()) / output_->SampleRate() *
                        std::clamp(source.pitch, 0.0f, kMaxPitch);
    // Glide from the last batch's gain so that live volume changes do not click.
    const float from = v.gain < 0 ? target : v.gain;
    for (int i = 0; i < frames; ++i) {
        float g = from + (target - from) * static_cast<float>(i + 1) / static_cast<float>(frames);
        int64_t at = static_cast<int64_t>(v.position);
        float frac = static_cast<float>(v.position - static_cast<double>(at));
        // Past the last frame a loop blends into its first frame, while other voices blend into
        // silence.
        int64_t next = at + 1 < length ? at + 1 : (loops ? 0 : -1);
        for (int c = 0; c < 2; ++c) {
            float a = clip.At(at, c);
            float b = next >= 0 ? clip.At(next, c) : 0.0f;
            out[2 * i + c] += g * (a + (b - a) * frac);
        }
        v.position += step;
        if (v.position >= static_cast<double>(length)) {
            if (!loops) {
                v.ended = true;
                break;
            }
            // Keeping the overshoot holds the loop in time: at length 100, position 101.5 becomes
            // 1.5. Using fmod also covers a step longer than the clip.
            v.position = std::fmod(v.position, static_cast<double>(length));
        }
    }
    v.gain = target;
}

void AudioSystem::Mix(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    // While held, the buffer stays silent and no position moves, so voices continue from where
    // they were.
    if (Holding() || frames <= 0)
        return;
    const AudioListener* ears = CurrentListener();
    for (Voice& v : voices_) {
        const AudioSource* source = v.source.Get();
        // A source that went away without telling (it always should) ends quietly.
        if (!source || !source->IsActiveAndEnabled()) {
            v.ended = true;
            v.source.Reset();
            continue;
        }
        if (v.paused)
            continue;
        MixVoice(v, *source, TargetGain(*source, v, ears), out, frames);
        // Noted before the erase below, while the voice still holds its clip. Voices removed by
        // Stop never get here.
        if (v.ended)
            Note(AudioEvent::Kind::End, *source, *v.clip, source->volume * v.volumeScale);
    }
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
    // Limiting has to follow the whole sum, since voices that are each in range can exceed it
    // together.
    for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i)
        out[i] = Limit(out[i]);
}

void AudioSystem::Pump(double realDt) {
    int wanted = output_->FramesWanted(realDt);
    buffer_.resize(2 * kChunkFrames);
    // A request for 2500 frames is written as 1024, 1024 and 452.
    while (wanted > 0) {
        int n = std::min(wanted, kChunkFrames);
        Mix(buffer_.data(), n);
        output_->Write(buffer_.data(), n);
        wanted -= n;
    }
}

void AudioSystem::LateFrame(float) {
    // Unscaled time keeps the amount of sound tied to real time when game time is slowed or
    // stopped.
    Pump(engine_.Time().unscaledDeltaTime);
}

}  // namespace bb
