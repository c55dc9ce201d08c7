// Sound switches on buttons and effects, and the randomised effect sounds.
#include <gtest/gtest.h>

#include <set>

#include "BuildPaths.h"
#include "audio/SoundOnOff.h"
#include "audio/SoundRandomiser.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Assets.h"
#include "platform/scene/Engine.h"

namespace bb::test {

// Builds bare objects with audio sources in an engine of their own and judges them by two things:
// the source's own state and the Play events the audio system's recorder has collected. Speaker
// makes the source, a test adds the component under test to the same object, and Events counts
// what was started. Counts run up across the steps of a test until it calls ClearEvents.
class SoundSwitches : public ::testing::Test {
  protected:
    void SetUp() override {
        Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
        engine = std::make_unique<Engine>();
        AudioSystem::Of(*engine);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->RunOneFrame(1.0 / 60);
    }
    /// An object with a source that plays `clip` when enabled, starting switched off.
    AudioSource* Speaker(const std::string& name, const std::string& clip) {
        GameObject* go = engine->CreateObject(name);
        auto* source = go->AddComponent<AudioSource>();
        source->SetEnabled(false);
        source->clip = ClipRef::Named(clip);
        return source;
    }
    size_t Events(AudioEvent::Kind kind, const std::string& clip = "") {
        return AudioSystem::Of(*engine).Recorder()->EventsOf(kind, clip).size();
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(SoundSwitches, SoundOnRestartsTheClipAndSoundOffSilencesIt) {
    AudioSource* source = Speaker("Button", "coins");
    auto* sw = source->GetGameObject().AddComponent<SoundOnOff>();
    sw->SoundOn();
    EXPECT_TRUE(source->IsPlaying());
    Frames(20);
    const float into = source->PlaybackTime();
    // Twenty frames are about 0.33 s, so 0.2 leaves a margin. The test stops here on failure,
    // because the restart check below compares against this position.
    ASSERT_GT(into, 0.2f);

    sw->SoundOn();  // a second press starts the clip over
    Frames(1);
    EXPECT_LT(source->PlaybackTime(), into);
    EXPECT_EQ(Events(AudioEvent::Kind::Play, "coins"), 2u);

    sw->SoundOff();
    EXPECT_FALSE(source->Enabled());
    EXPECT_FALSE(source->IsPlaying());

    // On an object without a source the switch does nothing.
    auto* bare = engine->CreateObject("Bare")->AddComponent<SoundOnOff>();
    bare->SoundOn();
    bare->SoundOff();
    // Counted over all clips, so a sound of any name started by the bare object would show; the
    // two are the presses above.
    EXPECT_EQ(Events(AudioEvent::Kind::Play), 2u);
}

TEST_F(SoundSwitches, RandomiserPlaysAClipOfItsListAtAPitchInItsRangeEachTimeItIsShown) {
    struct Case {
        const char* name;
        float min, max;
    };
    // With both ends at 1 the pitch has to be exactly 1; the second case leaves it room to vary.
    for (Case c : {Case{"normal", 1, 1}, Case{"defaults", 1.0f, 1.5f}}) {
        AudioSource* source = Speaker(c.name, "hit_ding");
        // With this off, the one Play counted per showing is the randomiser's and not the source's
        // own start.
        source->playOnAwake = false;
        source->SetEnabled(true);
        GameObject& go = source->GetGameObject();
        // Hidden before the randomiser is added, so its list and pitch range are filled in before
        // it is first shown.
        go.SetActive(false);
        auto* random = go.AddComponent<SoundRandomiser>();
        random->_as = source;
        random->audioArray = {ClipRef::Named("hit_ding"), ClipRef::Named("head_ding")};
        random->PitchMin = c.min;
        random->PitchMax = c.max;
        std::set<std::string> heard;
        // Both start outside the ranges under test, so the first pitch heard replaces them.
        float low = 10, high = 0;
        for (int i = 0; i < 40; ++i) {
            // Without this the count would grow by one with every showing instead of staying at 1.
            AudioSystem::Of(*engine).Recorder()->ClearEvents();
            go.SetActive(true);
            EXPECT_TRUE(source->IsPlaying()) << c.name;
            EXPECT_EQ(Events(AudioEvent::Kind::Play), 1u) << c.name;
            heard.insert(source->clip.Name());
            low = std::min(low, source->pitch);
            high = std::max(high, source->pitch);
            go.SetActive(false);
        }
        EXPECT_EQ(heard, (std::set<std::string>{"hit_ding", "head_ding"})) << c.name;
        EXPECT_GE(low, c.min) << c.name;
        EXPECT_LE(high, c.max) << c.name;
        if (c.max > c.min) {
            EXPECT_GT(high - low, 0.25f) << c.name << ": the pitch varies";
        }
    }
}

}  // namespace bb::test
