// The first-launch scene: which screen a launch shows, what it stores, and where it goes next.
#include <algorithm>

#include "economy/DailyRewardTestSupport.h"
#include "platform/ui/Graphic.h"

namespace bb::test {
namespace {

// Launches the game on prepared prefs and checks which way the launch goes: to the version screen,
// to the reward screen, or on to the menu. The stored version decides whether the version screen
// shows, and a reward already taken today sends the launch past the reward screen. The tests write
// the prefs first, call Launch, then read objects by path and press buttons.
class LoginFlow : public DailyRewardTest {
  protected:
    std::string Label(const std::string& path) { return At(path)->GetComponent<Text>()->GetText(); }
};

TEST_F(LoginFlow, FirstLaunchSameVersionAndNewVersionEachShowTheirScreen) {
    const std::string version = Application::Version();
    struct Case {
        const char* name;
        const char* storedVersion;  // nullptr: a first launch
        bool versionScreen;
    } cases[] = {
        {"first launch", nullptr, true},
        {"same version", version.c_str(), false},
        {"new version", "0.0.1-old", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each launch stores the version it ran, so the prefs are wiped to keep one case's launch
        // from deciding the next.
        Prefs::DeleteAll();
        if (c.storedVersion) {
            Prefs::SetInt(Keys::VeryFirstLogin, 1);
            Prefs::SetString(Keys::LastVersion, c.storedVersion);
        }
        // The set-up writes must be flushed before the recorded operations are cleared; what the
        // store records afterwards then belongs to the launch alone.
        Prefs::Save();
        store->ClearOperations();
        Launch();
        EXPECT_EQ(SceneName(), "Launch");
        EXPECT_EQ(Shown("UI/VersionScreen"), c.versionScreen);
        EXPECT_EQ(Shown("UI/RewardScreen"), !c.versionScreen);
        EXPECT_EQ(Label("UI/VersionScreen/Pill/Version"), "v. " + version);
        EXPECT_EQ(Prefs::GetInt(Keys::VeryFirstLogin), 1);
        EXPECT_EQ(Prefs::GetString(Keys::LastVersion), version);
        EXPECT_EQ(store->Operations().empty(), !c.versionScreen)
            << "the same version writes nothing";
        EXPECT_FALSE(store->HasPendingChanges());
    }
}

TEST_F(LoginFlow, ContinueOpensTheRewardScreenWhichShowsTheBareVersion) {
    Launch();
    ASSERT_TRUE(Shown("UI/VersionScreen"));
    Click("Launch/UI/VersionScreen/Continue");
    EXPECT_FALSE(Shown("UI/VersionScreen"));
    EXPECT_FALSE(Shown("UI/RewardScreen/BlackScreen"));
    EXPECT_TRUE(Shown("UI/RewardScreen/Claim")) << "day 1 is claimable";
    EXPECT_EQ(Label("UI/RewardScreen/Version"), Application::Version());
    RecordingOutput& sound = *AudioSystem::Of(*engine).Recorder();
    sound.ClearEvents();
    Press("Claim");
    EXPECT_EQ(sound.EventsOf(AudioEvent::Kind::Play, "equip").size(), 1u);
    Press("GetCoins");
    EXPECT_EQ(sound.EventsOf(AudioEvent::Kind::Play, "coins").size(), 1u);
    Press("Ok");
    Frames(1);
    EXPECT_EQ(SceneName(), "Menu");
    EXPECT_EQ(Prefs::GetInt(Keys::GlobalMoney), 50);
}

TEST_F(LoginFlow, TodaysRewardTakenGoesToTheMenuButNeverPastAVersionScreen) {
    KnownVersion();
    Launch();
    Visit(true);
    Hours(3);
    Launch();
    EXPECT_EQ(SceneName(), "Menu") << "today's reward was taken";
    // Only the version changes here. Today's reward still counts as taken, so both rules apply at
    // once and the version screen has to win.
    Prefs::SetString(Keys::LastVersion, "0.0.1-old");
    Launch();
    // Thirty frames give a wrong jump to the menu time to happen before the scene is checked.
    Frames(30);
    ASSERT_EQ(SceneName(), "Launch");
    EXPECT_TRUE(Shown("UI/VersionScreen")) << "an update is announced before the menu";
    Click("Launch/UI/VersionScreen/Continue");
    Frames(1);
    EXPECT_EQ(SceneName(), "Menu");
}

}  // namespace
}  // namespace bb::test
