// Audio sources in the scene: what they record, when they start and that they fall silent.
#include "platform/audio/AudioTestSupport.h"

namespace bb::test {
namespace {

// Peak of the left channel from the given frame to the end of the capture, or 0 when nothing was
// captured after it. Tests note CapturedFrames() first and pass it here to judge only the sound
// that came later.
float Loudest(const RecordingOutput& r, size_t fromFrame) {
    float peak = 0;
    for (size_t i = fromFrame; i < r.CapturedFrames(); ++i)
        peak = std::max(peak, std::fabs(r.Left(i)));
    return peak;
}

}  // namespace

using AudioSources = AudioTest;

TEST_F(AudioSources, RecordsPlaysOneShotsLoopsStopsAndEnds) {
    AudioSource* s = NewSource(ConstantClip("hum", 400), "Bow");
    s->loop = true;
    s->pitch = 1.5f;
    s->volume = 0.8f;
    s->Play();
    s->PlayOneShot(ConstantClip("ding", 100), 0.5f);
    EXPECT_EQ(s->clip.Name(), "hum");  // a one-shot leaves the clip alone
    // Three engine frames are 50 ms. The 100-frame ding lasts under 5 ms at 22050 and ends within
    // them, while the looping hum goes on.
    Frames(3);
    EXPECT_TRUE(s->IsPlaying());
    // The hum alone reaches 0.5 * 0.8 = 0.4.
    EXPECT_GT(Loudest(*recorder, 0), 0.3f);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());

    auto plays = recorder->EventsOf(AudioEvent::Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "hum");
    EXPECT_EQ(plays[0].source, "Bow");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.5f);
    EXPECT_TRUE(plays[0].loop);
    auto shots = recorder->EventsOf(AudioEvent::Kind::OneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "ding");
    // A one-shot's own volume is multiplied by the source's: 0.5 * 0.8.
    EXPECT_FLOAT_EQ(shots[0].volume, 0.4f);
    EXPECT_EQ(recorder->EventsOf(AudioEvent::Kind::End, "ding").size(), 1u);
    EXPECT_EQ(recorder->EventsOf(AudioEvent::Kind::End, "hum").size(), 0u);  // it loops
    auto stops = recorder->EventsOf(AudioEvent::Kind::Stop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].clip, "hum");
    EXPECT_GT(stops[0].time, plays[0].time);

    size_t before = recorder->CapturedFrames();
    Frames(2);
    EXPECT_EQ(Loudest(*recorder, before), 0.0f);
}

TEST_F(AudioSources, EnablingWithPlayOnAwakeStartsTheClipFromTheBeginning) {
    AudioSource* s = NewSource(ConstantClip("fuse", 22050));
    // The flag is set while the source is disabled, so the enabling that follows is what starts
    // the clip.
    s->SetEnabled(false);
    s->playOnAwake = true;
    s->SetEnabled(true);
    EXPECT_TRUE(s->IsPlaying());
    Frames(30);
    // 30 frames of 1/60 s are half of this one-second clip, so it cannot have ended by itself.
    EXPECT_NEAR(s->PlaybackTime(), 0.5f, 0.02f);
    s->SetEnabled(false);
    s->SetEnabled(true);  // the restart a sound switch relies on
    EXPECT_FLOAT_EQ(s->PlaybackTime(), 0.0f);
    EXPECT_EQ(recorder->EventsOf(AudioEvent::Kind::Play, "fuse").size(), 2u);

    s->playOnAwake = false;
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSources, DisabledHiddenOrDestroyedSourceIsSilent) {
    struct Case {
        const char* what;
        std::function<void(AudioSource&)> silence;
    } cases[] = {
        {"disabled", [](AudioSource& s) { s.SetEnabled(false); }},
        {"object hidden", [](AudioSource& s) { s.GetGameObject().SetActive(false); }},
        {"parent hidden",
         [](AudioSource& s) { s.GetTransform().Parent()->GetGameObject().SetActive(false); }},
        {"object destroyed", [](AudioSource& s) { Destroy(&s.GetGameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = engine->CreateObject("Creeper");
        AudioSource* s = NewSource(ConstantClip("hiss", 400));
        s->GetTransform().SetParent(&parent->GetTransform());
        s->loop = true;
        s->Play();
        s->PlayOneShot(s->clip);
        // Two engine frames, about 33 ms, outlast the 18 ms one-shot. Only the loop is left to be
        // silenced, which fits the single Stop event expected below.
        Frames(2);
        ASSERT_GT(Loudest(*recorder, 0), 0.0f);
        // Taken before the source is silenced, since the raw pointer must not be used once the
        // object is destroyed. The handle then tests false and the restart checks are skipped.
        Ref<AudioSource> handle = s;
        c.silence(*s);
        Frames(1);  // a destroyed object goes at the end of this frame
        EXPECT_EQ(recorder->EventsOf(AudioEvent::Kind::Stop, "hiss").size(), 1u);
        // Noted after the frame in which the source fell silent, so the sound captured before that
        // does not count.
        size_t from = recorder->CapturedFrames();
        if (handle) {
            EXPECT_FALSE(handle->IsPlaying());
            handle->Play();  // a silent source cannot be started
            handle->PlayOneShot(handle->clip);
            EXPECT_FALSE(handle->IsPlaying());
        }
        Frames(3);
        EXPECT_EQ(audio->VoiceCount(), 0u);
        EXPECT_EQ(Loudest(*recorder, from), 0.0f);
        Destroy(parent);
        Frames(1);
        // The next case measures loudness from frame 0 and expects exactly one Stop event, so
        // nothing of this case may remain in the recorder.
        recorder->ClearCapture();
        recorder->ClearEvents();
    }
}

}  // namespace bb::test
