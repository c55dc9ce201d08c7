// Clip files: WAV reading, the cache, the errors for bad files and clip names in scene files.
#include <filesystem>
#include <fstream>

#include "BuildPaths.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/core/Assets.h"
#include "platform/scene/SceneLoader.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

/// Holds clip lists, as game components with several sounds do.
class ClipHolder : public Behaviour {
    BB_COMPONENT(ClipHolder, Behaviour)
  public:
    ClipRef one;
    std::vector<ClipRef> many;
};
// The strings given here are the keys that scene JSON uses under "fields";
// SceneFilesNameClipsAndListsOfClips fills both members through them.
BB_REFLECT(ClipHolder) {
    r.Field("one", &ClipHolder::one);
    r.Field("many", &ClipHolder::many);
}

class AudioClips : public AudioTest {
  protected:
    // The base fixture builds the engine first, then the asset root is pointed at the scratch
    // folder, so that ClipRef::Named finds the files that Write puts into its sounds folder.
    void SetUp() override {
        AudioTest::SetUp();
        root = scratch.Path();
        std::filesystem::create_directories(root / "sounds");
        Assets::SetRoot(root);
    }
    void TearDown() override {
        // The root is set through a static call and would outlast this fixture. It has to go back
        // to the source assets because GameSounds has no fixture and loads the committed files
        // through whatever root is current.
        AudioTest::TearDown();
        Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
    }
    // The unnamed stream is closed at the end of the statement, so the whole file is on disk
    // before a test loads it. Binary mode keeps sample bytes that equal a newline from being
    // translated on Windows.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(root / "sounds" / (name + ".wav"), std::ios::binary) << bytes;
    }
    TempDir scratch{"audio-clips"};
    std::filesystem::path root;
};

}  // namespace

TEST_F(AudioClips, ReadsMonoAndStereoPcmOnceAndSharesIt) {
    Write("mono", WavBytes(1, 1, 22050, 16, Pcm16({0, 16384, -32768, 32767})));
    Write("stereo", WavBytes(1, 2, 44100, 16, Pcm16({100, -100, 200, -200})));
    ClipRef mono = ClipRef::Named("mono");
    EXPECT_EQ(mono->Frames(), 4);
    EXPECT_EQ(mono->SampleRate(), 22050);
    // Samples are scaled by 1/32768: 16384 gives 0.5 and -32768 gives exactly -1.
    EXPECT_FLOAT_EQ(mono->At(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(mono->At(2, 1), -1.0f);  // a mono clip answers for both channels
    ClipRef stereo = ClipRef::Named("stereo");
    EXPECT_EQ(stereo->Channels(), 2);
    // Four samples over two channels make two frames. Samples() is interleaved, so index 3 is the
    // second channel of frame 1.
    EXPECT_EQ(stereo->Frames(), 2);
    EXPECT_EQ(stereo->Samples()[3], -200);
    // Asking for the same name again has to give a clip that compares equal to the first.
    EXPECT_TRUE(ClipRef::Named("mono") == mono);
}

TEST_F(AudioClips, BadFilesAreErrorsThatNameTheFile) {
    // These 8 bytes follow a 44-byte header: 12 for RIFF and WAVE, 24 for the fmt chunk and 8 for
    // the data chunk's own header. Cutting at 46 therefore leaves 2 of the 8 promised bytes, and
    // cutting at 36 ends right after fmt, with no data chunk.
    std::string pcm = Pcm16({1, 2, 3, 4});
    struct Case {
        const char* name;
        std::string bytes;  // empty: no file at all
        const char* says;
    } cases[] = {
        {"missing", "", "sounds/missing.wav not found"},
        {"text", "just some words, not sound", "not a WAV file"},
        {"eightbit", WavBytes(1, 1, 22050, 8, "abcd"), "8-bit"},
        {"floats", WavBytes(3, 1, 22050, 32, pcm), "need 16-bit PCM"},
        {"surround", WavBytes(1, 6, 22050, 16, pcm), "6 channels"},
        {"cut", WavBytes(1, 1, 22050, 16, pcm).substr(0, 46), "truncated 'data' chunk"},
        {"formatonly", WavBytes(1, 1, 22050, 16, pcm).substr(0, 36), "no data chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.empty())
            Write(c.name, c.bytes);
        try {
            ClipRef::Named(c.name);
            // Reached only when no exception came. It records a failure without throwing, so the
            // remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            std::string what = e.what();
            // Each message has to carry both the file's path below the root and the reason.
            EXPECT_NE(what.find(std::string("sounds/") + c.name + ".wav"), std::string::npos)
                << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
    EXPECT_THROW(ClipRef::Named("../outside"), LoadError);
}

TEST_F(AudioClips, SceneFilesNameClipsAndListsOfClips) {
    Write("step_wood", WavBytes(1, 1, 22050, 16, Pcm16({1, 2})));
    Write("step_grass", WavBytes(1, 1, 22050, 16, Pcm16({3, 4, 5})));
    // The second argument is the name that load errors give for this text, as the level.json case
    // further down checks.
    auto roots = engine->Loader().BuildFromText(R"({"objects": [{"name": "Steps", "components": [
        {"type": "ClipHolder", "fields": {"one": "step_wood", "many": ["step_grass", null]}},
        {"type": "AudioSource", "fields": {"clip": "step_wood", "loop": true, "pitch": 1.2}}]}]})",
                                                "steps.json");
    auto* holder = roots[0]->GetComponent<ClipHolder>();
    EXPECT_EQ(holder->one.Name(), "step_wood");
    ASSERT_EQ(holder->many.size(), 2u);
    EXPECT_EQ(holder->many[0]->Frames(), 3);
    // A null in the list keeps its place as an empty reference; it is not dropped, so the size
    // stays 2.
    EXPECT_FALSE(holder->many[1]);
    EXPECT_TRUE(roots[0]->GetComponent<AudioSource>()->clip == holder->one);

    try {
        engine->Loader().BuildFromText(R"({"objects": [{"name": "Steps", "components": [
            {"type": "AudioSource", "fields": {"clip": "step_stonee"}}]}]})",
                                       "level.json");
        ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
        std::string what = e.what();
        // A misspelt clip has to be traceable from the message alone: scene file, object, field
        // and the bad name.
        for (const char* part : {"level.json", "Steps", "clip", "step_stonee"})
            EXPECT_NE(what.find(part), std::string::npos) << what;
    }
}

TEST(GameSounds, EveryCommittedSoundIsShortMono22kPcm) {
    const char* effects[] = {"bow_draw",   "bow_release", "arrow_hit", "arrow_miss",   "hit_ding",
                             "head_ding",  "splash",      "explosion", "creeper_fuse", "zombie",
                             "skeleton",   "pillager",    "enderman",  "teleport",     "step_wood",
                             "step_grass", "step_stone",  "ui_click",  "coins",        "equip",
                             "bow_ready"};
    for (const char* name : effects) {
        SCOPED_TRACE(name);
        ClipRef clip = ClipRef::Named(name);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->SampleRate(), 22050);
        // Both limits are exclusive for effects.
        EXPECT_GT(clip->Seconds(), 0.03);
        EXPECT_LT(clip->Seconds(), 3.0);
    }
    // Music is checked for channel count and length only, and its limits of 8 and 16 seconds are
    // inclusive.
    for (int band = 1; band <= 6; ++band) {
        ClipRef clip = ClipRef::Named("music_band" + std::to_string(band));
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_GE(clip->Seconds(), 8.0);
        EXPECT_LE(clip->Seconds(), 16.0);
    }
}

}  // namespace bb::test
