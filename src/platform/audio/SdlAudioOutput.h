// The device output through SDL audio: frames are queued each engine frame, never waited on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"

namespace bb {

class SdlAudioOutput : public AudioOutput {
  public:
    /// Opens the default device; with no usable device, SDL's silent "dummy" driver.
    /// nullptr (and `error` set) when neither opens.
    static std::unique_ptr<SdlAudioOutput> Open(std::string& error);
    ~SdlAudioOutput() override;

    int SampleRate() const override { return rate_; }
    int FramesWanted(double realDt) override;
    void Write(const float* frames, int count) override;
    /// The SDL driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& Driver() const { return driver_; }
    /// Frames queued and not yet taken by the device.
    int QueuedFrames() const;

  private:
    SdlAudioOutput() = default;
    uint32_t device_ = 0;
    int rate_ = 0;
    int targetFrames_ = 0;
    bool ownsSubsystem_ = false;
    bool ownsDriver_ = false;
    std::string driver_;
};

}  // namespace bb
