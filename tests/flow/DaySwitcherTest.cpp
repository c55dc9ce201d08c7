// The day cycle of the shipped episodes: day ends, the episode win screens and their buttons,
// kid escapes counted over reloads, the menu's reset and the five-day routine.
#include "flow/EpisodeTestSupport.h"
#include "flow/ScreenFade.h"

namespace bb::test {

// Runs the shipped episode scenes through stored day counters and checks which scene, screen and
// keys come out. Three saved values, Day, Announce and KidEscaped, carry the cycle across scene
// loads, so a test stores them before opening a scene and reads them again afterwards. Days()
// starts the transitions, and the waits that follow cover the fade and any load. Since a reload
// can bring back a scene of the same name, a reference to the old kid, rather than the name, tells
// whether the scene was loaded again.
class DayCycle : public EpisodeTest {
  protected:
    void Store(int day, int announce, int escaped) {
        Prefs::SetInt(Keys::Day, day);
        Prefs::SetInt(Keys::Announce, announce);
        Prefs::SetInt(Keys::KidEscaped, escaped);
    }
    // Kept and cleared are not opposites: with only one of the two keys left both helpers return
    // false, so a half-finished cleanup fails either check.
    bool KidStateKept() { return Prefs::HasKey(Keys::Announce) && Prefs::HasKey(Keys::KidEscaped); }
    bool KidStateCleared() {
        return !Prefs::HasKey(Keys::Announce) && !Prefs::HasKey(Keys::KidEscaped);
    }
    // The black screen is looked up on every call because a reload replaces the object.
    float FadeAlpha() {
        return GameObject::FindWithTag("BlackScreen")->GetComponent<ScreenFade>()->Alpha();
    }
};

TEST_F(DayCycle, ADayEndsWithAFadeThenTheNextDayOrTheEpisodesWinScreen) {
    struct Case {
        const char* name;
        const char* scene;
        int day;
        bool reloads;
        const char* win;  // the screen shown instead, if any
        bool kidStateKept;
    };
    // The cases sit on both sides of each episode's end: day 7 reloads and 8 wins in GameScene,
    // day 12 reloads and 13 wins in GameScene1. Only the first win drops the kid's keys; the
    // second leaves them stored.
    for (Case c : {Case{"day7", "GameScene", 7, true, nullptr, true},
                   Case{"day8", "GameScene", 8, false, "UI/Win1", false},
                   Case{"day12", "GameScene1", 12, true, nullptr, true},
                   Case{"day13", "GameScene1", 13, false, "UI/Win2", true}}) {
        Store(c.day, 0, 1);
        OpenEpisode(c.scene);
        // This reference turns false once its object is destroyed, which is how a reload of the
        // same scene is noticed.
        Ref<GameObject> before = &Kid();
        LogCapture log;
        Days().LevelDayRestarter();
        // The waits add up: still clear at 1.9 seconds, black at 3.5, and at 5.2 either reloaded
        // or on the win screen. A change to the fade's timing has to keep these three moments
        // apart.
        Seconds(1.9);
        EXPECT_LT(FadeAlpha(), 0.05f) << c.name << ": two seconds before the fade starts";
        Seconds(1.6);
        EXPECT_GT(FadeAlpha(), 0.95f) << c.name << ": black";
        Seconds(1.7);
        EXPECT_EQ(SceneName(), c.scene) << c.name;
        EXPECT_EQ(!before, c.reloads) << c.name << ": the scene loaded again";
        EXPECT_EQ(log.Contains("Ad here"), c.reloads) << c.name;
        EXPECT_EQ(Prefs::GetInt(Keys::Day), c.day) << c.name << ": a day's end stores no day";
        EXPECT_EQ(KidStateKept(), c.kidStateKept) << c.name;
        if (c.win) {
            EXPECT_TRUE(Shown(c.win)) << c.name;
            EXPECT_TRUE(Cursor::Visible()) << c.name << ": the player is released";
            Seconds(1.5);
            EXPECT_LT(FadeAlpha(), 0.05f) << c.name << ": the win screen is not left black";
        }
    }
}

TEST_F(DayCycle, TheSecondEpisodeButtonOpensDayEightAndPlayAgainStartsOver) {
    Store(8, 0, 2);
    OpenEpisode();
    Days().LevelDayRestarter();
    Seconds(5.2);
    ASSERT_TRUE(Shown("UI/Win1"));
    Click("GameManager/UI/Win1/Window/NextEpisode");
    EXPECT_FALSE(Shown("UI/Win1")) << "the screen goes at the press";
    Seconds(5.2);
    EXPECT_EQ(SceneName(), "GameScene1");
    // The number was 8 before the press too; the second episode carries on from the day that ended
    // the first.
    EXPECT_EQ(Prefs::GetInt(Keys::Day), 8);
    EXPECT_TRUE(KidStateCleared());
    EXPECT_EQ(Days().Day, 8);
    EXPECT_EQ(Under("UI/Hud/DayPanel/DayText")->GetComponent<Text>()->GetText(), "Day 8");

    Store(13, 0, 1);
    OpenEpisode("GameScene1");
    Days().LevelDayRestarter();
    Seconds(5.2);
    ASSERT_TRUE(Shown("UI/Win2"));
    Click("GameManager/UI/Win2/Window/Again");
    Seconds(5.2);
    EXPECT_EQ(SceneName(), "GameScene");
    // Starting over removes the key instead of storing 1, and the switcher then takes day 1 as its
    // default.
    EXPECT_FALSE(Prefs::HasKey(Keys::Day));
    EXPECT_EQ(Days().Day, 1);
}

TEST_F(DayCycle, ThreeEscapesInADayHideTheAnnouncementThenMoveTheDayOn) {
    OpenEpisode();
    EXPECT_TRUE(GameObject::FindWithTag("DayAnnounce"));
    for (int escape = 1; escape <= 3; ++escape) {
        WarpKid(Where("KidPoints/Home"));  // into the gap in the hedge: home
        Frames(3);
        Seconds(5.3);
        ASSERT_EQ(SceneName(), "GameScene");
        Frames(2);
        // Escapes one and two store their count and an Announce of 0, which hides the announcement
        // after the reload. The third removes both keys and stores day 2, and with Announce gone
        // the new day is announced again.
        if (escape < 3) {
            EXPECT_EQ(Prefs::GetInt(Keys::KidEscaped), escape);
            EXPECT_EQ(Prefs::GetInt(Keys::Announce), 0);
            EXPECT_FALSE(GameObject::FindWithTag("DayAnnounce")) << "after escape " << escape;
            EXPECT_EQ(Days().Day, 1);
            EXPECT_NE(Under("UI/Hud/EscapesText")
                          ->GetComponent<Text>()
                          ->GetText()
                          .find(std::to_string(escape) + " of 3"),
                      std::string::npos);
        }
    }
    EXPECT_TRUE(KidStateCleared());
    EXPECT_EQ(Prefs::GetInt(Keys::Day), 2);
    EXPECT_EQ(Days().Day, 2);
    EXPECT_TRUE(GameObject::FindWithTag("DayAnnounce")) << "a new day is announced";
}

TEST_F(DayCycle, TheMenuClearsTheDayCycleAndItsEpisodesButtonStartsDayOne) {
    // A cycle in progress, on day 5 with two escapes, so that the menu has something in all three
    // keys to clear.
    Store(5, 0, 2);
    Open("Menu");
    Frames(1);
    EXPECT_FALSE(Prefs::HasKey(Keys::Day));
    EXPECT_TRUE(KidStateCleared());
    Click("GameManager/UI/PlayerMenu/EpisodesButton");
    Frames(3);
    ASSERT_EQ(SceneName(), "GameScene");
    EXPECT_EQ(Days().Day, 1);
    EXPECT_TRUE(GameObject::FindWithTag("DayAnnounce"));

    // Back from the pause panel.
    Tap(KeyCode::Escape);
    ASSERT_TRUE(Shown("UI/PausePanel"));
    Click("GameManager/UI/PausePanel/MenuButton");
    Frames(2);
    EXPECT_EQ(SceneName(), "Menu");
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(DayCycle, TheNewDayRoutineReloadsUpToDayFiveThenShowsItsWinScreen) {
    // Day 4 is the last one that still reloads: the routine raises it to 5, while the next run
    // would reach 6 and wraps to 1.
    Prefs::SetInt(Keys::Day, 4);
    OpenEpisode();
    Ref<GameObject> before = &Kid();
    LogCapture log;
    Days().StartNewDayRoutine();
    // 4.9 and then 0.2 seconds bracket the routine's wait: nothing is reloaded before five
    // seconds, and the new day is stored by 5.1.
    Seconds(4.9);
    EXPECT_TRUE(before);
    Seconds(0.2);
    EXPECT_TRUE(log.Contains("Ads must be here - DaySwitcher"));
    EXPECT_EQ(Prefs::GetInt(Keys::Day), 5);
    // The load takes effect a frame after the day is stored, so the old kid is checked only now.
    Frames(1);
    EXPECT_FALSE(before) << "reloaded for day 5";

    // Set after the reload, because Days() and the screen now belong to the newly loaded scene and
    // anything assigned earlier went with the old one.
    Days().WinScreen = Under("UI/Win1");
    Days().StartNewDayRoutine();
    Seconds(5.1);
    EXPECT_EQ(Prefs::GetInt(Keys::Day), 1) << "the sixth day starts the cycle over";
    EXPECT_TRUE(Shown("UI/Win1"));
    // With the win screen up the walker is disabled, its view is locked and the cursor shows, so
    // the mouse is free for the screen's buttons.
    EXPECT_FALSE(Walker().Enabled());
    EXPECT_TRUE(Walker().LockRotateView);
    EXPECT_TRUE(Cursor::Visible());
    EXPECT_EQ(SceneName(), "GameScene");
}

}  // namespace bb::test
