// Where mixed sound goes: the seam between the mixer and a device (SDL) or a silent recorder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace bb {

/// Something that happened to a voice, as the mixer reports it to the output.
struct AudioEvent {
    enum class Kind : uint8_t { Play, OneShot, Stop, End };
    Kind kind;
    std::string clip;
    std::string source;  // name of the source's object
    float volume = 1;    // source volume × one-shot scale, before the music/effects setting
    float pitch = 1;
    bool loop = false;
    bool music = false;
    double time = 0;     // real seconds since the engine started
    uint64_t frame = 0;  // engine frame count
};

/// Receives stereo float frames (interleaved left, right) once per engine frame.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual int SampleRate() const = 0;
    /// How many frames to mix now, for a frame that took `realDt` seconds. Never blocks.
    virtual int FramesWanted(double realDt) = 0;
    virtual void Write(const float* frames, int count) = 0;
    virtual void Note(const AudioEvent&) {}
};

/// The headless output: keeps time by the frames' real time, plays nothing, and keeps the
/// latest events and (when asked) the mixed samples for tests to read.
class RecordingOutput : public AudioOutput {
  public:
    static constexpr size_t kMaxEvents = 4096;

    explicit RecordingOutput(int sampleRate = 22050) : rate_(sampleRate) {}

    int SampleRate() const override { return rate_; }
    int FramesWanted(double realDt) override;
    void Write(const float* frames, int count) override;
    void Note(const AudioEvent& e) override;

    /// Starts or stops keeping mixed samples (off by default: a long run would grow without end).
    void SetCapture(bool capture) { capture_ = capture; }
    /// Interleaved stereo samples written while capturing.
    const std::vector<float>& Captured() const { return captured_; }
    float Left(size_t frame) const { return captured_[2 * frame]; }
    size_t CapturedFrames() const { return captured_.size() / 2; }
    void ClearCapture() { captured_.clear(); }

    const std::deque<AudioEvent>& Events() const { return events_; }
    /// Events of `kind`, optionally only those of one clip.
    std::vector<AudioEvent> EventsOf(AudioEvent::Kind kind, const std::string& clip = "") const;
    void ClearEvents() { events_.clear(); }
    uint64_t FramesWritten() const { return written_; }

  private:
    int rate_;
    double owed_ = 0;
    bool capture_ = false;
    std::vector<float> captured_;
    std::deque<AudioEvent> events_;
    uint64_t written_ = 0;
};

}  // namespace bb
