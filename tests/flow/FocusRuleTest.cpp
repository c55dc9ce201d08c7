// Leaving the window pauses the level or the episode, silences it (a setting) and frees the
// pointer; an arrow drawn at the time is not loosed, and the click that comes back is no shot.
#include "archery/ArcheryTestSupport.h"
#include "flow/SceneVocabulary.h"
#include "platform/app/Host.h"
#include "platform/input/InputEvents.h"

namespace bb::test {
namespace {

class FocusRule : public ArcheryTest {
  protected:
    /// What the window does when it loses or regains the focus.
    void Focus(bool focused) {
        if (focused) {
            InputEvents::FocusGained();
        } else {
            InputEvents::FocusLost();
        }
        WindowFocusChanged(*engine, focused);
    }
    bool Silent() { return AudioSystem::Of(*engine).Holding(); }
};

TEST_F(FocusRule, LeavingPausesLevelsAndEpisodesSilencesThemAndFreesThePointer) {
    struct Case {
        const char* scene;
        bool mute;
    } cases[] = {{"GameScene 1", true}, {"GameScene", true}, {"GameScene1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Settings s;
        s.Set("audio.mute_unfocused", c.mute);
        Settings::SetCurrent(s);
        Time::SetTimeScale(1);  // the last case left its scene paused, and a load keeps that
        Open(c.scene);
        Frames(2);
        ASSERT_FALSE(Manager().paused);
        Focus(false);
        Frames(1);
        EXPECT_TRUE(Manager().paused);
        EXPECT_EQ(Time::TimeScale(), 0.0f);
        EXPECT_EQ(Silent(), c.mute);
        EXPECT_TRUE(Cursor::Visible());
        EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
        Focus(true);
        Frames(1);
        EXPECT_FALSE(Silent());
        EXPECT_TRUE(Manager().paused) << "coming back finds the game paused";
    }
}

TEST_F(FocusRule, ADrawnArrowIsNotLoosedAndTheClickThatComesBackIsNoShot) {
    Open(Scenes::FirstLevel);
    const Vec2 away = AimButtonCentre() + Vec2(-300, 200);
    ASSERT_TRUE(MouseHoldUntilDrawn(away));
    const int arrows = Button().Arrows;
    Focus(false);
    Frames(3);
    EXPECT_EQ(ArrowsInFlight(), 0);
    EXPECT_EQ(Button().Arrows, arrows);

    // Back with a click on the level, then on past the pause panel with its RESUME button.
    Script().MouseMoveTo(away);
    Script().MouseButtonDown(0);
    Focus(true);
    Frames(2);
    Script().MouseButtonUp(0);
    Frames(1);
    EXPECT_TRUE(Manager().paused);
    Click("GameManager/UI/PausePanel/Resume");
    Frames(30);
    EXPECT_EQ(ArrowsInFlight(), 0);
    EXPECT_EQ(Button().Arrows, arrows);
    EXPECT_EQ(Button().PressPointer(), RotatingBtn::NoPointer);
}

}  // namespace
}  // namespace bb::test
