// Sound clips: 16-bit PCM samples read from WAV files under sounds/, cached by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Reflection.h"

namespace bb {

/// Immutable sample data of one sound. Shared by every source that plays it.
class AudioClip {
  public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    /// Sample frames (one sample per channel each).
    int64_t Frames() const { return static_cast<int64_t>(samples_.size()) / channels_; }
    double Seconds() const { return static_cast<double>(Frames()) / sampleRate_; }
    /// Interleaved samples.
    const std::vector<int16_t>& Samples() const { return samples_; }
    /// Sample of `channel` at `frame` scaled to -1..1 (a mono clip answers for every channel).
    float At(int64_t frame, int channel) const {
        int c = channel < channels_ ? channel : 0;
        return static_cast<float>(samples_[static_cast<size_t>(frame * channels_ + c)]) / 32768.0f;
    }

    /// The clip "sounds/<name>.wav", read once per asset root and kept for the process.
    /// Throws LoadError naming the clip and the file (missing, not a WAV, unsupported format).
    static std::shared_ptr<const AudioClip> Load(const std::string& name);
    /// Parses WAV bytes (16-bit PCM, mono or stereo). Throws LoadError that starts with `label`.
    static std::shared_ptr<const AudioClip> FromWav(const std::string& bytes,
                                                    const std::string& name,
                                                    const std::string& label);
    static std::string PathOf(const std::string& name) { return "sounds/" + name + ".wav"; }

  private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<int16_t> samples_;
};

/// A field's handle to a clip; written in scene files as the clip name ("clip": "arrow_hit")
/// or null for none.
class ClipRef {
  public:
    ClipRef() = default;
    ClipRef(std::nullptr_t) {}
    ClipRef(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {}
    /// The named clip; throws LoadError as AudioClip::Load does.
    static ClipRef Named(const std::string& name) { return ClipRef(AudioClip::Load(name)); }

    const AudioClip* Get() const { return clip_.get(); }
    const std::shared_ptr<const AudioClip>& Shared() const { return clip_; }
    const AudioClip* operator->() const { return clip_.get(); }
    const AudioClip& operator*() const { return *clip_; }
    explicit operator bool() const { return clip_ != nullptr; }
    /// The clip's name; empty for none.
    std::string Name() const { return clip_ ? clip_->Name() : std::string(); }

    friend bool operator==(const ClipRef& a, const ClipRef& b) { return a.clip_ == b.clip_; }

  private:
    std::shared_ptr<const AudioClip> clip_;
};

template <>
struct FieldCodec<ClipRef> {
    static std::string TypeName() { return "audio clip name"; }
    static void Read(const Json& j, ClipRef& out, FieldContext&) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string())
            ThrowExpected("an audio clip name", j);
        out = ClipRef::Named(j.get<std::string>());
    }
    static void Copy(ClipRef& d, const ClipRef& s, const RefRemap&) { d = s; }
};

}  // namespace bb
