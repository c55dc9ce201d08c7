// Shared setup for audio tests: an engine whose mixer writes into the recording output, clips
// made in memory, and WAV bytes for files written under a scratch asset root.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"

namespace bb::test {

/// A mono clip whose frame i holds value(i) (in -1..1).
inline ClipRef MakeClip(const std::string& name, int frames, std::function<float(int)> value,
                        int rate = 22050) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(value(i) * 32767.0f);
    return ClipRef(std::make_shared<AudioClip>(name, rate, 1, std::move(samples)));
}

inline ClipRef ConstantClip(const std::string& name, int frames, float level = 0.5f) {
    return MakeClip(name, frames, [level](int) { return level; });
}

/// A WAV file's bytes with the given header values and raw sample bytes.
std::string WavBytes(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                     const std::string& data);
std::string Pcm16(const std::vector<int16_t>& samples);

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<Engine>();
        audio = &AudioSystem::Of(*engine);
        recorder = audio->Recorder();
        ASSERT_NE(recorder, nullptr);
        recorder->SetCapture(true);
    }
    void TearDown() override { engine.reset(); }

    /// A source on a new object, set up but not yet playing.
    AudioSource* NewSource(const ClipRef& clip, const std::string& name = "Speaker") {
        GameObject* go = engine->CreateObject(name);
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
        return s;
    }
    /// Mixes `frames` frames at once and returns the left channel.
    std::vector<float> Render(int frames) {
        std::vector<float> buf(2 * static_cast<size_t>(frames));
        audio->Mix(buf.data(), frames);
        std::vector<float> left(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i)
            left[static_cast<size_t>(i)] = buf[2 * static_cast<size_t>(i)];
        return left;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->RunOneFrame(1.0 / 60);
    }

    std::unique_ptr<Engine> engine;
    AudioSystem* audio = nullptr;
    RecordingOutput* recorder = nullptr;
};

}  // namespace bb::test
