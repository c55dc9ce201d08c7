// SDL audio device, fed by SDL_QueueAudio (works the same on the desktop and in a browser).
#include "platform/audio/SdlAudioOutput.h"

#include <SDL.h>

#include <algorithm>

namespace bb {
namespace {

constexpr int kWantedRate = 44100;
constexpr int kDeviceBuffer = 512;
// Queue a little more than one slow frame ahead of the device; more only adds latency.
constexpr double kLeadSeconds = 1.0 / 30;

SDL_AudioDeviceID OpenDevice(SDL_AudioSpec& have) {
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kWantedRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceBuffer;
    want.callback = nullptr;  // queued
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
}

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    out->ownsSubsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_AudioSpec have;
    SDL_zero(have);
    SDL_AudioDeviceID device = out->ownsSubsystem_ ? OpenDevice(have) : 0;
    if (device == 0) {
        // No sound device here: SDL's dummy driver still takes and paces the frames.
        error = SDL_GetError();
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") != 0) {
            error += "; dummy driver: " + std::string(SDL_GetError());
            return nullptr;  // the destructor undoes the subsystem
        }
        out->ownsDriver_ = !out->ownsSubsystem_;
        device = OpenDevice(have);
        if (device == 0) {
            error += "; dummy driver: " + std::string(SDL_GetError());
            return nullptr;
        }
    }
    out->device_ = device;
    out->rate_ = have.freq;
    out->targetFrames_ = 2 * have.samples + static_cast<int>(have.freq * kLeadSeconds);
    if (const char* driver = SDL_GetCurrentAudioDriver())
        out->driver_ = driver;
    SDL_PauseAudioDevice(device, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    else if (ownsDriver_)
        SDL_AudioQuit();
}

int SdlAudioOutput::QueuedFrames() const {
    return static_cast<int>(SDL_GetQueuedAudioSize(device_) / (2 * sizeof(float)));
}

int SdlAudioOutput::FramesWanted(double realDt) {
    // Top the queue up to the target; a long frame may ask for more, but never a burst that
    // would sit in the queue for seconds.
    int target = std::max(targetFrames_, static_cast<int>(realDt * rate_) + 2 * kDeviceBuffer);
    target = std::min(target, rate_ / 4);
    return std::max(0, target - QueuedFrames());
}

void SdlAudioOutput::Write(const float* frames, int count) {
    if (count > 0)
        SDL_QueueAudio(device_, frames, static_cast<uint32_t>(count) * 2 * sizeof(float));
}

}  // namespace bb
