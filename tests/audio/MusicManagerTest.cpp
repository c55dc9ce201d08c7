// The music object across scene loads: one survives, the band's track plays without restarting,
// the menu is silent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BuildPaths.h"
#include "audio/MusicManager.h"
#include "flow/SavedKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Assets.h"
#include "platform/scene/Engine.h"
#include "platform/store/Prefs.h"
#include "support/TempDir.h"

namespace bb::test {
namespace fs = std::filesystem;

/// Scenes that hold nothing but the shipped music object, in a temporary asset root that shares
/// the shipped prefabs and sounds.
class MusicBands : public ::testing::Test {
  protected:
    void SetUp() override {
        root = scratch.Path();
        fs::create_directories(root / "scenes");
        fs::create_directory_symlink(fs::path(BLOCKBOW_SOURCE_ASSETS) / "prefabs",
                                     root / "prefabs");
        fs::create_directory_symlink(fs::path(BLOCKBOW_SOURCE_ASSETS) / "sounds", root / "sounds");
        std::string build;
        for (const char* name :
             {"Menu", "GameScene", "GameScene 5", "GameScene 6", "GameScene 7", "GameScene 31"}) {
            std::ofstream(root / "scenes" / (std::string(name) + ".json"))
                << R"({"objects": [{"prefab": "MusicManager"}]})";
            build += (build.empty() ? "\"" : ", \"") + std::string(name) + "\"";
        }
        std::ofstream(root / "build.json") << "{\"scenes\": [" << build << "]}";
        Assets::SetRoot(root);
        store = PrefsStore::OpenInMemory();
        Prefs::Install(store.get());
        NewRun();
    }
    void NewRun() {
        engine.reset();
        engine = std::make_unique<Engine>();
        AudioSystem::Of(*engine);
        engine->LoadBuildList();
    }
    void TearDown() override {
        engine.reset();
        Prefs::Install(nullptr);
        Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
    }
    /// Loads `scene` as a scene change does and runs a few frames.
    void Go(const std::string& scene) {
        engine->LoadScene(scene);
        for (int i = 0; i < 3; ++i)
            engine->RunOneFrame(1.0 / 60);
        ASSERT_TRUE(engine->FatalError().empty()) << engine->FatalError();
        ASSERT_EQ(engine->ActiveScene().name, scene);
    }
    std::vector<GameObject*> Copies() { return GameObject::FindGameObjectsWithTag("MusicManager"); }
    AudioSource& Source() {
        EXPECT_EQ(Copies().size(), 1u);
        return *Copies().front()->GetComponent<AudioSource>();
    }
    std::string Track() { return Source().clip.Name(); }
    size_t Plays() {
        return AudioSystem::Of(*engine).Recorder()->EventsOf(AudioEvent::Kind::Play).size();
    }

    TempDir scratch{"music"};
    fs::path root;
    std::unique_ptr<PrefsStore> store;
    std::unique_ptr<Engine> engine;
};

TEST_F(MusicBands, OneObjectPlaysTheBandTrackAndKeepsItWithinTheBand) {
    Go("GameScene 5");
    EXPECT_EQ(Track(), "music_band1");
    EXPECT_TRUE(Source().IsPlaying());
    GameObject* first = Copies().front();

    Go("GameScene 6");  // a new band: its track starts
    EXPECT_EQ(Copies().front(), first) << "the object of the first scene survives";
    EXPECT_EQ(Track(), "music_band2");
    EXPECT_TRUE(Source().IsPlaying());
    const size_t plays = Plays();
    for (int i = 0; i < 60; ++i)
        engine->RunOneFrame(1.0 / 60);
    const float into = Source().PlaybackTime();

    Go("GameScene 7");  // the same band: the track plays on from where it was
    EXPECT_EQ(Track(), "music_band2");
    EXPECT_EQ(Plays(), plays) << "no restart and no second voice";
    EXPECT_GT(Source().PlaybackTime(), into);

    Go("GameScene 31");  // past the last band: the last track stays
    EXPECT_EQ(Track(), "music_band2");
    EXPECT_EQ(Plays(), plays);
}

TEST_F(MusicBands, TheMenuIsSilentAndTheNextLevelPlaysAgain) {
    Go("GameScene 6");
    Go("Menu");
    EXPECT_FALSE(Source().Enabled());
    EXPECT_FALSE(Source().IsPlaying());
    Go("GameScene 7");
    EXPECT_EQ(Track(), "music_band2");
    EXPECT_TRUE(Source().IsPlaying());
}

TEST_F(MusicBands, AnEpisodeKeepsTheLastBandOrPlaysTheOneThePlayerHasReached) {
    Go("GameScene 7");
    Go("GameScene");
    EXPECT_EQ(Track(), "music_band2");

    NewRun();  // a run that opens the episode before any level
    Prefs::SetInt(Keys::LevelIndex, 12);
    Go("Menu");
    Go("GameScene");
    EXPECT_EQ(Track(), "music_band3");
    EXPECT_TRUE(Source().IsPlaying());
}

}  // namespace bb::test
