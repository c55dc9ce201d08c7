// The mixer: volume, settings, pitch, loops, holds, distance and the limiter, sample by sample.
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioTestSupport.h"

namespace bb::test {
namespace {

// Gives each frame its own value, so an output sample tells which clip frame it came from. It
// starts at 0.1 and not at zero so that Sounding counts frame 0 too, and the longest ramp here,
// 2205 frames, peaks near 0.54, inside the clip range.
float Ramp(int i) {
    return 0.1f + 0.0002f * static_cast<float>(i);
}

// Counts the samples that are not exactly zero, which is how long a clip sounded as long as the
// clip itself holds no zeros.
int Sounding(const std::vector<float>& samples) {
    int n = 0;
    for (float s : samples)
        n += s != 0.0f;
    return n;
}

}  // namespace

using AudioMix = AudioTest;

TEST_F(AudioMix, VolumeMuteAndTheMasterMusicAndEffectsSettingsScaleSamples) {
    struct Case {
        const char* what;
        float volume;
        bool mute;
        bool music;
        float masterVolume;
        float musicVolume;
        float effectsVolume;
        // Expected product of source volume, master volume and either the music or the effects
        // volume, or 0 when muted. For "master scales the music" that is 1 * 0.25 * 0.8 = 0.2, and
        // the effects volume of 1 plays no part.
        float gain;
    } cases[] = {
        {"full", 1, false, false, 1, 1, 1, 1},
        {"half", 0.5f, false, false, 1, 1, 1, 0.5f},
        {"muted", 1, true, false, 1, 1, 1, 0},
        {"effect takes the effects volume", 0.5f, false, false, 1, 0.1f, 0.4f, 0.2f},
        {"music takes the music volume", 0.5f, false, true, 1, 0.4f, 0.1f, 0.2f},
        {"music off", 1, false, true, 1, 0, 1, 0},
        {"master scales an effect", 1, false, false, 0.5f, 1, 0.4f, 0.2f},
        {"master scales the music", 1, false, true, 0.25f, 0.8f, 1, 0.2f},
        {"master off", 1, false, false, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource* s = NewSource(ConstantClip("tone", 1000, 0.5f));
        s->volume = c.volume;
        s->mute = c.mute;
        s->isMusic = c.music;
        // These settings belong to the audio system and carry over from case to case, so each row
        // sets all three.
        audio->SetMasterVolume(c.masterVolume);
        audio->SetMusicVolume(c.musicVolume);
        audio->SetEffectsVolume(c.effectsVolume);
        s->Play();
        std::vector<float> out = Render(100);
        EXPECT_NEAR(out[10], 0.5f * c.gain, 1e-4);
        EXPECT_NEAR(out[99], 0.5f * c.gain, 1e-4);
        EXPECT_TRUE(s->IsPlaying());  // muted still plays on
        // Without this the tone, 1000 frames long and only 100 rendered, would be added to the
        // next case's output.
        s->Stop();
    }
}

TEST_F(AudioMix, PitchTwoPlaysEveryOtherFrameInHalfTheTime) {
    ClipRef clip = MakeClip("ramp", 2205, Ramp);
    AudioSource* s = NewSource(clip);
    s->Play();
    std::vector<float> normal = Render(4000);
    s->pitch = 2;
    s->Play();
    std::vector<float> fast = Render(4000);
    EXPECT_EQ(Sounding(normal), 2205);
    // Stepping two clip frames per output frame uses up 2205 frames in 1102.5 steps, hence 1103
    // give or take one. Output sample 500 then reads clip frame 1000.
    EXPECT_NEAR(Sounding(fast), 1103, 1);
    EXPECT_NEAR(fast[500], clip->At(1000, 0), 1e-4);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioMix, ClipAtAnotherRateIsResampledToTheOutput) {
    AudioSource* s = NewSource(MakeClip("slow", 1000, Ramp, 11025));
    s->Play();
    std::vector<float> out = Render(3000);
    // An 11025 clip moves half a frame per output sample, so 1000 frames last 2000 samples and
    // sample 401 falls at position 200.5.
    EXPECT_NEAR(Sounding(out), 2000, 1);
    EXPECT_NEAR(out[401], (Ramp(200) + Ramp(201)) / 2, 1e-4);  // halfway between two frames
}

TEST_F(AudioMix, LoopWrapsSeamlesslyAndAOneShotEnds) {
    ClipRef clip = MakeClip("ramp", 100, Ramp);
    AudioSource* s = NewSource(clip);
    s->loop = true;
    s->Play();
    s->PlayOneShot(ConstantClip("blip", 50, 0.25f));
    // 250 samples run through the 100-frame loop two and a half times: sample 100 is frame 0 again
    // and sample 249 is frame 49. The 50-frame blip ends on the way, which leaves one voice.
    std::vector<float> out = Render(250);
    EXPECT_NEAR(out[10], clip->At(10, 0) + 0.25f, 1e-4);
    EXPECT_NEAR(out[100], clip->At(0, 0), 1e-4);
    EXPECT_NEAR(out[249], clip->At(49, 0), 1e-4);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(audio->VoiceCount(), 1u);
    EXPECT_EQ(recorder->EventsOf(AudioEvent::Kind::End, "blip").size(), 1u);
}

TEST_F(AudioMix, HoldRendersSilenceAndResumesWhereItWas) {
    struct Case {
        const char* what;
        std::function<void(AudioSystem&, AudioSource&, bool)> hold;
        // Both system-wide pauses leave IsPlaying true; only pausing the source itself turns it
        // false.
        bool playingWhileHeld;
    } cases[] = {
        {"global pause", [](AudioSystem& a, AudioSource&, bool on) { a.SetPaused(on); }, true},
        {"focus pause", [](AudioSystem& a, AudioSource&, bool on) { a.SetFocusPaused(on); }, true},
        {"source pause",
         [](AudioSystem&, AudioSource& s, bool on) { on ? s.Pause() : s.UnPause(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClipRef clip = MakeClip("ramp", 1000, Ramp);
        AudioSource* s = NewSource(clip);
        s->Play();
        Render(100);
        c.hold(*audio, *s, true);
        // The 300 silent samples must not move the play position: after 100 rendered frames the
        // first sample on resuming is frame 100.
        EXPECT_EQ(Sounding(Render(300)), 0);
        EXPECT_EQ(s->IsPlaying(), c.playingWhileHeld);
        c.hold(*audio, *s, false);
        std::vector<float> after = Render(10);
        EXPECT_NEAR(after[0], clip->At(100, 0), 1e-4);
        EXPECT_TRUE(s->IsPlaying());
        s->Stop();
    }
}

TEST_F(AudioMix, SpatialBlendFadesWithDistanceToTheListener) {
    struct Case {
        const char* what;
        bool listener;
        float blend;
        // At distance 4 the full fade is 1 / 4, and the blend mixes it with the flat gain: 0.5 * 1
        // + 0.5 * 0.25 = 0.625. With no listener the gain stays 1 even at full blend.
        float gain;
    } cases[] = {
        {"flat", true, 0, 1},
        {"full distance fade: 1 / 4", true, 1, 0.25f},
        {"half blend", true, 0.5f, 0.625f},
        {"no listener", false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* ears = engine->CreateObject("Ears");
        if (c.listener)
            ears->AddComponent<AudioListener>();
        AudioSource* s = NewSource(ConstantClip("tone", 1000, 0.8f));
        s->GetTransform().SetPosition(Vec3(0, 0, 4));
        s->spatialBlend = c.blend;
        s->Play();
        EXPECT_NEAR(Render(50)[20], 0.8f * c.gain, 1e-4);
        s->Stop();
        // Takes this case's listener out of the scene, so that the "no listener" row really has
        // none.
        ears->SetActive(false);
    }
}

TEST_F(AudioMix, LoudSumStaysInsideFullScaleWhileQuietPartsPassUntouched) {
    AudioSource* s = NewSource(ConstantClip("loud", 1000, 0.8f));
    s->Play();
    s->PlayOneShot(s->clip);
    s->PlayOneShot(s->clip);
    // Three voices of 0.8 add up to 2.4, which has to come out between 0.9 and 1.
    std::vector<float> loud = Render(100);
    EXPECT_LT(loud[50], 1.0f);
    EXPECT_GT(loud[50], 0.9f);
    // Stop has to end the one-shots as well; they still have 900 frames left and would raise the
    // 0.8 expected next.
    s->Stop();
    s->Play();
    EXPECT_NEAR(Render(100)[50], 0.8f, 1e-4);
}

}  // namespace bb::test
