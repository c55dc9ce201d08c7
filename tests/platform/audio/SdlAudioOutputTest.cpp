// The SDL device output opens here too (SDL's dummy driver when the machine has no sound card)
// and is fed without waiting.
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/SdlAudioOutput.h"

namespace bb::test {

TEST(SdlAudio, OpensAndIsToppedUpRatherThanFlooded) {
    std::string error;
    auto out = SdlAudioOutput::Open(error);
    ASSERT_NE(out, nullptr) << error;
    EXPECT_GT(out->SampleRate(), 0);
    int first = out->FramesWanted(1.0 / 60);
    EXPECT_GT(first, 0);
    EXPECT_LE(first, out->SampleRate() / 4);
    std::vector<float> silence(2 * static_cast<size_t>(first), 0.0f);
    out->Write(silence.data(), first);
    EXPECT_LT(out->FramesWanted(1.0 / 60), first) << "driver " << out->Driver();
}

TEST_F(AudioTest, MixerFeedsTheDeviceOutputEachFrame) {
    audio->UseDeviceOutput();
    ASSERT_EQ(audio->Recorder(), nullptr);
    AudioSource* s = NewSource(ConstantClip("tone", 44100));
    s->Play();
    Frames(3);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_GT(s->PlaybackTime(), 0.0f);
}

}  // namespace bb::test
