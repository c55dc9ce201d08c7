// The level manager end to end, from the shipped scenes through the real input path.
#include "flow/FlowTestSupport.h"

#include <cmath>

#include "archery/FirstPersonController.h"
#include "archery/ForCamRotate.h"
#include "flow/SavedKeys.h"
#include "flow/SceneVocabulary.h"
#include "platform/app/Application.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIRect.h"

namespace bb::test {

// Opens the shipped scenes, works the level manager by clicks, keys or direct calls, and checks
// the scene, saved keys, time scale and log that follow. Values a scene reads as it starts go into
// the store before Open, and where writes are checked the recorded operations are cleared after
// that preparation. Several scene changes load only after a delay, so the tests run frames up to
// it or past it before reading SceneName. Plain pointers into a scene are looked up again after a
// load.
class GameManagerFlow : public FlowTest {
  protected:
    /// The number of the last level scene of the build.
    int LastLevel() const {
        // Taking the maximum makes the result independent of the order of the build list, and the
        // tests that use it need no change when a level is added.
        int last = 0;
        for (const std::string& scene : engine->BuildList())
            last = std::max(last, Scenes::LevelNumber(scene));
        return last;
    }
    /// A part of the menu's level list: "Panel" (the list) or "Done" (the levels-done screen).
    GameObject& ListPart(const char* name) {
        // The search from the transform also reaches children that are switched off, so a test can
        // ask whether "Done" is hidden. Neither lookup is checked for null: the menu must be open
        // and its LevelList active.
        return GameObject::Find("LevelList")->GetTransform().Find(name)->GetGameObject();
    }
    /// A part of the settings screen's sensitivity row.
    GameObject& LookRow(const std::string& part) {
        // The full path from the manager works whether or not the settings screen is showing; a
        // misspelt part would dereference null.
        return GameObject::FindWithTag(Tags::GameManager)
            ->GetTransform()
            .Find("UI/Settings/Window/Pages/Controls/LookSens/" + part)
            ->GetGameObject();
    }
};

TEST_F(GameManagerFlow, StartButtonOnAnEmptyStoreOpensTheFirstLevelHalfASecondLater) {
    Open("Menu");
    Frames(1);
    Click("GameManager/UI/PlayerMenu/StartButton");
    EXPECT_TRUE(GameObject::Find("Loading"));  // the overlay shows at once
    Frames(24);                                // 0.43 s after the click
    EXPECT_EQ(SceneName(), "Menu");
    // Click ran two frames itself, so these bring the total to 2 + 24 + 6 = 32 frames, or 0.53 s,
    // just past the half second.
    Frames(6);
    EXPECT_EQ(SceneName(), "GameScene 1");
}

TEST_F(GameManagerFlow, StartButtonOpensTheSavedLevelOrTheLevelListOnceAllAreWon) {
    Prefs::SetInt(Keys::LevelIndex, 3);
    Open("Menu");
    Frames(1);
    Manager().StartClick();
    // This runs 36 frames, enough to outlast the half-second delay before the load.
    Seconds(0.6);
    EXPECT_EQ(SceneName(), "GameScene 3");

    // Every level won: the saved number names no scene; PLAY offers the levels again and the
    // progress stays.
    Prefs::SetInt(Keys::LevelIndex, LastLevel() + 1);
    Open("Menu");
    Frames(1);
    Click("GameManager/UI/PlayerMenu/StartButton");
    Seconds(0.6);
    EXPECT_EQ(SceneName(), "Menu");
    EXPECT_TRUE(ListPart("Panel").ActiveSelf());
    EXPECT_EQ(Prefs::GetInt(Keys::LevelIndex), LastLevel() + 1);

    // A menu without the list goes on at the last level.
    GameObject::Find("LevelList")->SetActive(false);
    // The earlier press stayed in the menu, so this runs in the same scene. The saved number still
    // names no scene, and with the list off the manager has to fall back to a level that exists.
    Manager().StartClick();
    Seconds(0.6);
    EXPECT_EQ(SceneName(), Scenes::LevelScene(LastLevel()));
    EXPECT_EQ(Prefs::GetInt(Keys::LevelIndex), LastLevel() + 1);
}

TEST_F(GameManagerFlow, AdPointAtLevelStartResetsTheCounterOnlyFromThree) {
    struct Case {
        int stored;
        int after;
        bool adLines;
    };
    // 3 is the lowest count that resets and 2 the highest tried that must stay; 5 shows that the
    // test is "at least three", not "exactly three".
    for (Case c : {Case{3, 0, true}, Case{5, 0, true}, Case{2, 2, false}}) {
        Prefs::SetInt(Keys::AdIndex, c.stored);
        // The SetInt above is recorded too. Clearing it makes the manager's own reset the first
        // operation in the list.
        store->ClearOperations();
        // The capture has to exist before Open, because the lines are written while the scene
        // starts; a new one each round keeps the cases apart.
        LogCapture log;
        Open("GameScene 1");
        Frames(1);
        EXPECT_EQ(Prefs::GetInt(Keys::AdIndex), c.after) << c.stored;
        EXPECT_EQ(Manager().AdIndex, c.after);
        EXPECT_EQ(log.Contains("AdCall - GameManager - Start()"), c.adLines) << c.stored;
        EXPECT_EQ(log.Contains("Ads here - GameManager script - ShowAd()"), c.adLines);
        // The reset must come first and be followed directly by a save, so a counter that is
        // zeroed only in memory fails here. For 2 the first operation must not be the reset.
        bool savedReset = !store->Operations().empty() &&
                          store->Operations()[0] == "set AdIndex 0" &&
                          store->Operations()[1] == "save";
        EXPECT_EQ(savedReset, c.adLines) << c.stored;
    }
}

TEST_F(GameManagerFlow, NextLevelFollowsTheBuildAndSaysTheLevelsAreDoneAfterTheLast) {
    const int last = LastLevel();
    // Starting one level before the last makes the first NextLevel an ordinary step and leaves the
    // last level open for the next part.
    Open(Scenes::LevelScene(last - 1));
    Frames(1);
    Manager().NextLevel();
    Seconds(0.6);
    EXPECT_EQ(SceneName(), Scenes::LevelScene(last));
    EXPECT_FALSE(Prefs::HasKey(Keys::LevelIndex));  // raised only by a win

    // Skipped, the last level is not won: the menu shows the list with it still to play.
    Prefs::SetInt(Keys::LevelIndex, last);
    Frames(1);
    Manager().NextLevel();
    Seconds(0.6);
    // The extra frame lets the freshly loaded menu run before its parts are examined.
    Frames(1);
    EXPECT_EQ(SceneName(), "Menu");
    EXPECT_FALSE(ListPart("Done").ActiveSelf());
    EXPECT_TRUE(ListPart("Panel").ActiveSelf());
    EXPECT_EQ(Prefs::GetInt(Keys::LevelIndex), last);

    // The same step again, now with the saved number past the last level. That number, not the
    // level being left, decides between the list and the done screen.
    Open(Scenes::LevelScene(last));
    Prefs::SetInt(Keys::LevelIndex, last + 1);
    Frames(1);
    Manager().NextLevel();
    Seconds(0.6);
    Frames(1);
    EXPECT_EQ(SceneName(), "Menu");
    EXPECT_EQ(Prefs::GetInt(Keys::LevelIndex), last + 1) << "no wrap: the progress stays";
    EXPECT_TRUE(ListPart("Done").ActiveSelf());
    Click("GameManager/UI/LevelList/Done/Window/LevelsButton");
    EXPECT_FALSE(ListPart("Done").ActiveSelf());
    EXPECT_TRUE(ListPart("Panel").ActiveSelf());

    // The done screen comes once, not on every visit of the menu.
    Open("Menu");
    Frames(1);
    EXPECT_FALSE(ListPart("Done").ActiveSelf());
}

TEST_F(GameManagerFlow, SkipLevelOnThePausePanelOpensTheNextLevelUnfrozen) {
    Open("GameScene 1");
    Frames(1);
    Tap(KeyCode::Escape);
    ASSERT_EQ(Time::TimeScale(), 0.0f);
    Click("GameManager/UI/PausePanel/NextLevelButton");
    EXPECT_TRUE(GameObject::Find("Loading"));
    // The level was frozen when the button was clicked, yet the delayed load still has to happen
    // within these frames.
    Seconds(0.6);
    EXPECT_EQ(SceneName(), "GameScene 2");
    // A load keeps the time scale it finds, so a skip that did not restore it would open the next
    // level frozen.
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(GameManagerFlow, RestartWhileFrozenReloadsAfterATenthOfARealSecond) {
    Open("GameScene 2");
    Frames(1);
    GameObject* before = GameObject::FindWithTag("GameManager");
    // The scene name is the same before and after a restart and cannot show the reload. The Ref
    // turns false once the old manager is destroyed, which does.
    Ref<GameObject> old(before);
    Time::SetTimeScale(0);
    Manager().Restart();
    Frames(5);  // 0.083 s
    EXPECT_TRUE(old);
    // Seven frames in all make 0.117 s, past the tenth of a second. With the time scale at 0 only
    // a wait in real time can run out.
    Frames(2);
    EXPECT_FALSE(old);  // the scene was loaded again
    EXPECT_EQ(SceneName(), "GameScene 2");
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(GameManagerFlow, EscapePausesAndResumesAndFreesThePointerWithDesktopControls) {
    Open("GameScene");  // a walking level: desktop controls on the first-person rig
    Frames(1);
    auto* fps = GameObject::Find("FPSController")->GetComponent<FirstPersonController>();
    ASSERT_TRUE(fps->PcControls);
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::Visible());
    EXPECT_FALSE(GameObject::Find("Controls"));  // desktop play hides the touch controls

    Tap(KeyCode::Escape);
    EXPECT_TRUE(Manager().paused);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // Find by name passes over objects that are switched off, so a result here means the panel is
    // showing, and null after the resume means it is hidden.
    EXPECT_TRUE(GameObject::Find("PausePanel"));
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::Visible());
    // The pause changes these two on the walking controller besides the cursor itself; the resume
    // below has to put both back.
    EXPECT_TRUE(fps->LockRotateView);
    EXPECT_FALSE(fps->m_MouseLook.lockCursor);

    // Checked in the frame of the press: on the key's release the mouse look frees the pointer
    // again until the next click, as its own Escape rule says.
    Script().PressKey(KeyCode::Escape);
    Frames(1);
    EXPECT_FALSE(Manager().paused);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(GameObject::Find("PausePanel"));
    EXPECT_FALSE(Cursor::Visible());
    EXPECT_FALSE(fps->LockRotateView);
    EXPECT_TRUE(fps->m_MouseLook.lockCursor);
    Script().ReleaseKey(KeyCode::Escape);
    Frames(1);
}

TEST_F(GameManagerFlow, EveryBalanceLabelWritesTheBalanceBackWithOneValue) {
    Prefs::SetInt(Keys::GlobalMoney, 120);
    // Drops the SetInt above, so that only writes made by the scene remain.
    store->ClearOperations();
    Open("Menu");  // two balance labels: the main panel and the shop
    Frames(1);
    std::vector<std::string> writes = store->Operations();
    // Deletes are left out because only the balance writes matter here.
    std::erase_if(writes, [](const std::string& op) { return op.rfind("delete ", 0) == 0; });
    // Each label writes the value once and saves it. Both pairs are equal, so the order in which
    // the labels start does not matter, while a label that altered the balance would show up.
    EXPECT_EQ(writes, (std::vector<std::string>{"set GlobalMoney 120", "save",
                                                "set GlobalMoney 120", "save"}));
    auto* label = GameObject::Find("PlayerMenu")
                      ->GetTransform()
                      .Find("Balance")
                      ->GetGameObject()
                      .GetComponent<Text>();
    EXPECT_EQ(label->text, "120");
}

TEST_F(GameManagerFlow, ClosingSettingsStoresTheSensitivityAndTheNextLevelStartsWithIt) {
    Open("GameScene");
    Frames(1);
    Manager().Pause();
    Manager().SettingsOn();
    Frames(1);
    auto* slider = LookRow("Slider").GetComponent<Slider>();
    slider->SetValue(20);
    Frames(1);
    auto* label = LookRow("Value").GetComponent<Text>();
    EXPECT_EQ(label->text, "20");
    Click("GameManager/UI/Settings/Window/Done");
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Keys::LookSens), 20.0f);
    Manager().Resume();
    Frames(1);
    auto* fps = GameObject::Find("FPSController")->GetComponent<FirstPersonController>();
    // The controller gets the slider value times 0.13, so 20 becomes 2.6.
    EXPECT_FLOAT_EQ(fps->m_MouseLook.XSensitivity, 20 * 0.13f);

    // LoadScene only asks for the change and the next frame carries it out. The second frame lets
    // the new scene's objects run before they are read.
    SceneManager::LoadScene("GameScene1");  // the other walking scene
    Frames(1);
    ASSERT_EQ(SceneName(), "GameScene1");
    Frames(1);
    EXPECT_FLOAT_EQ(Manager().looksens, 20.0f);
    // The earlier pointer belonged to the scene that was just unloaded.
    fps = GameObject::Find("FPSController")->GetComponent<FirstPersonController>();
    EXPECT_FLOAT_EQ(fps->m_MouseLook.YSensitivity, 20 * 0.13f);
    EXPECT_FLOAT_EQ(GameObject::Find("GameManager")
                        ->GetTransform()
                        .Find("UI/Settings/Window/Pages/Controls/LookSens/Slider")
                        ->GetGameObject()
                        .GetComponent<Slider>()
                        ->Value(),
                    20.0f);
}

TEST_F(GameManagerFlow, TheSensitivitySliderShowsWholeNumbersAndTurnsTheArcheryCamera) {
    Open("GameScene 1");
    Frames(1);
    Manager().Pause();
    Manager().SettingsOn();
    Frames(1);
    GameObject* sens = &LookRow("Slider");
    auto* slider = sens->GetComponent<Slider>();
    auto* label = LookRow("Value").GetComponent<Text>();
    // A press anywhere along the slider, not only on its marks.
    const Rect r = sens->GetComponent<UIRect>()->ScreenRect();
    // The shares are uneven on purpose: a press at 0.4537 of the width need not fall on a whole
    // value.
    for (float share : {0.1f, 0.4537f, 0.77f}) {
        Script().PointerDown(0, Vec2(r.x + r.width * share, r.Center().y));
        Frames(1);
        Script().PointerUp(0);
        Frames(1);
        SCOPED_TRACE(slider->Value());
        // Comparing with the rounded value means that a slider at 45.4 would have to read "45".
        EXPECT_EQ(label->text, std::to_string(static_cast<int>(std::lround(slider->Value()))));
        // The archery camera follows the slider at once, without Done being clicked, and takes the
        // value without the 0.13 factor of the walking controller.
        EXPECT_FLOAT_EQ(
            GameObject::FindWithTag("CameraTP")->GetComponent<ForCamRotate>()->_mouseSensivity,
            slider->Value());
    }
}

TEST_F(GameManagerFlow, DeveloperKeyLEmptiesTheStoreOnlyWhenDeveloperKeysAreOn) {
    Prefs::SetInt(Keys::GlobalMoney, 500);
    Prefs::SetInt(Keys::LevelIndex, 2);
    Open("GameScene 1");
    Frames(1);
    Tap(KeyCode::L);
    EXPECT_TRUE(Prefs::HasKey(Keys::LevelIndex));

    // The setting takes effect in the running scene; no reload lies between the two presses.
    SetDevKeys(true);
    Tap(KeyCode::L);
    EXPECT_FALSE(Prefs::HasKey(Keys::LevelIndex));
    EXPECT_FALSE(Prefs::HasKey(Keys::GlobalMoney));
    EXPECT_EQ(Manager().money, 500);  // components keep their copies until the next load
}

TEST_F(GameManagerFlow, ToMenuLogsTheAdPointUnlessTheShopTutorialIsPending) {
    for (int progress : {0, 1, 2}) {
        Prefs::SetInt(Keys::TutorProgress, progress);
        Open("GameScene 1");
        Frames(1);
        // Stands in for leaving from a paused level, so the return to 1 below is the work of
        // ToMenu.
        Time::SetTimeScale(0);
        // Started after the level has opened, so lines from its start are not counted.
        LogCapture log;
        Manager().ToMenu();
        // One frame is enough here: this load has no half-second delay, unlike StartClick and
        // NextLevel.
        Frames(1);
        EXPECT_EQ(SceneName(), "Menu");
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        // Only progress 1 keeps the ad point silent; 0 and 2, on either side of it, both log it.
        EXPECT_EQ(log.Contains("AdCall - GameManager - ToMenu()"), progress != 1) << progress;
    }
}

TEST_F(GameManagerFlow, MoreGamesOpensOnlyTheConfiguredWebAddress) {
    Open("Menu");
    Frames(1);
    // The list of opened addresses is not part of the engine that each test makes anew, so it is
    // emptied first.
    Application::ClearOpenedUrls();
    LogCapture log;
    Manager().MoreGamesAndroid();  // empty by default: nothing opens
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_EQ(log.Lines().size(), 1u);
    Settings s;
    s.Set("links.more_games_android", std::string("https://example.org/games"));
    s.Set("links.more_games_ios", std::string("file:///etc/passwd"));
    Settings::SetCurrent(s);
    // The addresses are read at the time of the call, so the same manager sees the new settings.
    // Both methods run, but only the web address reaches the list; the file address is refused.
    Manager().MoreGamesAndroid();
    Manager().MoreGamesIOS();
    EXPECT_EQ(Application::OpenedUrls(), (std::vector<std::string>{"https://example.org/games"}));
}

}  // namespace bb::test
