// The panels over a level take one order: one on top, the hint under all of them, Escape on the
// top one, and no aim or view turning behind them.
#include "archery/ArcheryTestSupport.h"
#include "archery/ForCamRotate.h"
#include "flow/GameManager.h"
#include "flow/ModalPanel.h"
#include "flow/SceneVocabulary.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIRect.h"

namespace bb::test {
namespace {

// Opens the first level, shows panels by switching them on or through keys and buttons, and then
// asks the event system's draw list what can really be seen. That list matters because a panel may
// be active and still be hidden under another one. The tests cover the hint, Escape, loading,
// aiming and the menu, where Escape must leave time running.
class PanelOrder : public ArcheryTest {
  protected:
    void SetUp() override {
        ArcheryTest::SetUp();
        Open(Scenes::FirstLevel);
    }
    // The path starts below the GameManager object and has to exist, as the result of the search
    // is used unchecked.
    GameObject& Under(const char* path) {
        return GameObject::FindWithTag(Tags::GameManager)
            ->GetTransform()
            .Find(path)
            ->GetGameObject();
    }
    /// True when some graphic at or below `object` is drawn visibly.
    static bool Drawn(const GameObject& object) {
        for (const UIDrawItem& item : EventSystem::Current().DrawList()) {
            // An item faded to an alpha of 0.01 or less counts as not drawn, even though it is
            // still in the list.
            if (item.color.a <= 0.01f)
                continue;
            // Walking up from the graphic lets a panel count as drawn when just one of its
            // descendants is.
            for (const Transform* t = &item.graphic->GetTransform(); t; t = t->Parent()) {
                if (t == &object.GetTransform())
                    return true;
            }
        }
        return false;
    }
    GameObject& Hint() { return Find("Hint"); }
    ForCamRotate& Rig() {
        return *GameObject::FindWithTag(Tags::CameraTP)->GetComponent<ForCamRotate>();
    }
};

TEST_F(PanelOrder, TheHintHidesUnderEveryPanel) {
    ASSERT_TRUE(Drawn(Hint()));
    for (const char* path : {"UI/PausePanel", "UI/Settings", "UI/Loading", "UI/ChanceContinue",
                             "UI/BuyArrows", "UI/WinScreen", "UI/LoseScreen"}) {
        SCOPED_TRACE(path);
        // One panel is shown at a time, and the hint has to come back before the next, so each
        // round starts from the same state.
        Under(path).SetActive(true);
        Frames(1);
        EXPECT_TRUE(Drawn(Under(path)));
        EXPECT_FALSE(Drawn(Hint()));
        Under(path).SetActive(false);
        Frames(1);
        EXPECT_TRUE(Drawn(Hint()));
    }
}

TEST_F(PanelOrder, OnePanelIsOnTopAndEscapeWorksOnThatOne) {
    Tap(KeyCode::Escape);
    ASSERT_TRUE(Manager().paused);
    Click("GameManager/UI/PausePanel/SettingsButton");
    EXPECT_TRUE(Drawn(Under("UI/Settings")));
    EXPECT_FALSE(Drawn(Under("UI/PausePanel"))) << "two windows on top of each other";
    // The button keeps its place on the screen while covered, so a press at its centre tests who
    // receives it there.
    const Vec2 resume = Under("UI/PausePanel/Resume").GetComponent<UIRect>()->ScreenRect().Center();
    EXPECT_NE(EventSystem::Current().PressReceiver(resume), &Under("UI/PausePanel/Resume"))
        << "a covered panel takes no press";

    Tap(KeyCode::Escape);  // back out of the settings, onto the pause panel
    EXPECT_FALSE(Under("UI/Settings").ActiveSelf());
    EXPECT_TRUE(Manager().paused);
    EXPECT_TRUE(Drawn(Under("UI/PausePanel")));
    Tap(KeyCode::Escape);
    EXPECT_FALSE(Manager().paused);
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    // Over the continue offer neither Escape nor the pause opens a pause on top of it.
    Under(Paths::ChanceContinue).SetActive(true);
    // Time is stopped as it would be under a pause. Both ways into a pause are then tried, the key
    // and the direct call.
    Time::SetTimeScale(0);
    Tap(KeyCode::Escape);
    Manager().Pause();
    Frames(1);
    EXPECT_FALSE(Manager().paused);
    EXPECT_FALSE(Under("UI/PausePanel").ActiveSelf());
    EXPECT_TRUE(Drawn(Under(Paths::ChanceContinue)));
}

TEST_F(PanelOrder, LoadingCoversThePausePanel) {
    Tap(KeyCode::Escape);
    Manager().NextLevel();
    Frames(1);
    EXPECT_TRUE(Drawn(Under("UI/Loading")));
    EXPECT_FALSE(Drawn(Under("UI/PausePanel")));
}

TEST_F(PanelOrder, APanelEndsTheAimAndTheMouseTurnsNothingBehindIt) {
    const int arrows = Button().Arrows;
    ASSERT_TRUE(MouseHoldUntilDrawn(Vec2(800, 420)));
    // The angles are read once the bow is drawn, so that any turn made while drawing is not
    // counted against the panel.
    const float yaw = Rig()._RotatingY, pitch = Rig()._RotatingX;
    Under(Paths::WinScreen).SetActive(true);  // the win screen keeps the level running
    Frames(1);
    EXPECT_FALSE(Button().Zooming);
    for (int i = 1; i <= 20; ++i) {
        // The pointer goes in twenty steps from (800, 420) to (1100, 220), far enough to turn the
        // view clearly if the rig still listened.
        Script().MouseMoveTo(Vec2(800 + 15 * i, 420 - 10 * i));
        Frames(1);
    }
    // Letting go would normally loose the arrow. The aim has already ended, so nothing may fly and
    // the arrow count has to match the one taken before the draw.
    Script().MouseButtonUp(0);
    Frames(2);
    EXPECT_EQ(ArrowsInFlight(), 0);
    EXPECT_EQ(Button().Arrows, arrows);
    EXPECT_NEAR(Rig()._RotatingY, yaw, 1e-3f);
    EXPECT_NEAR(Rig()._RotatingX, pitch, 1e-3f);
}

TEST_F(PanelOrder, EscapeInTheMenuFreezesNothing) {
    Open("Menu");
    Tap(KeyCode::Escape);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // Reaching the level within 0.6 seconds shows that the menu still runs after Escape.
    Click("GameManager/UI/PlayerMenu/StartButton");
    Seconds(0.6);
    EXPECT_EQ(SceneName(), Scenes::FirstLevel);
}

}  // namespace
}  // namespace bb::test
