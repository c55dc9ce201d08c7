// Playing with a gamepad: walking and looking, the pause and its panel by d-pad and A, the menu.
#include "flow/EpisodeTestSupport.h"
#include "flow/GameManager.h"
#include "platform/input/GamepadTestSupport.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace bb::test {
namespace {

class GamepadPlay : public EpisodeTest {
  protected:
    void SetUp() override {
        EpisodeTest::SetUp();
        pad = PlugInGamepad(*engine);
        ASSERT_TRUE(pad->Attached());
    }
    void TearDown() override {
        pad.reset();
        EpisodeTest::TearDown();
    }
    void Tap(GamepadButton button) {
        pad->SetButton(button, true);
        Frames(1);
        pad->SetButton(button, false);
        Frames(1);
    }
    GameManager& Manager() {
        return *GameObject::FindWithTag("GameManager")->GetComponent<GameManager>();
    }
    static std::string FocusName() {
        Selectable* s = EventSystem::Current().Focused();
        return s ? s->GetGameObject().Name() : "";
    }
    std::unique_ptr<VirtualGamepad> pad;
};

TEST_F(GamepadPlay, TheLeftStickWalksAndTheRightStickTurnsInTheEpisodes) {
    OpenEpisode();
    const Vec3 start = Player().GetTransform().Position();
    const Vec3 facing = Player().GetTransform().Forward();
    pad->SetStick(false, Vec2(0, 1));
    Seconds(0.5);
    pad->SetStick(false, Vec2(0));
    const Vec3 walked = Player().GetTransform().Position() - start;
    EXPECT_GT(glm::dot(walked, facing), 0.5f) << "forward, where the player faces";

    pad->SetStick(true, Vec2(1, 0));
    Seconds(0.5);
    pad->SetStick(true, Vec2(0));
    Frames(1);
    const Vec3 now = Player().GetTransform().Forward();
    EXPECT_GT(glm::cross(facing, now).y, 0.1f) << "the view turned right";
    EXPECT_FALSE(EventSystem::Current().Focused()) << "playing shows no focus";
}

TEST_F(GamepadPlay, StartPausesAndThePausePanelIsPlayedWithTheDpadAndA) {
    OpenEpisode();
    Tap(GamepadButton::Start);
    ASSERT_TRUE(Manager().paused);
    ASSERT_TRUE(Shown("UI/PausePanel"));
    EXPECT_EQ(FocusName(), "Resume") << "the panel opens with its first button focused";
    EXPECT_TRUE(EventSystem::Current().Focused()->IsFocused());

    Tap(GamepadButton::DpadDown);
    EXPECT_EQ(FocusName(), "Restart");
    Tap(GamepadButton::DpadDown);
    Tap(GamepadButton::DpadDown);
    EXPECT_EQ(FocusName(), "MenuButton");
    Tap(GamepadButton::DpadDown);
    EXPECT_EQ(FocusName(), "MenuButton") << "the last one keeps it";
    Tap(GamepadButton::DpadUp);
    Tap(GamepadButton::DpadUp);
    Tap(GamepadButton::DpadUp);
    ASSERT_EQ(FocusName(), "Resume");

    pad->SetButton(GamepadButton::A, true);
    Frames(1);
    EXPECT_TRUE(EventSystem::Current().Focused()->IsPressed()) << "A presses as a finger would";
    EXPECT_TRUE(Manager().paused) << "the click comes with the release";
    pad->SetButton(GamepadButton::A, false);
    Frames(1);
    EXPECT_FALSE(Manager().paused);
    EXPECT_FALSE(Shown("UI/PausePanel"));

    // B backs out of the pause too; a mouse movement puts the focus away.
    Tap(GamepadButton::Start);
    ASSERT_TRUE(Manager().paused);
    Script().MouseMoveBy(Vec2(5, 0));
    Frames(1);
    EXPECT_FALSE(EventSystem::Current().Focused());
    Tap(GamepadButton::B);
    EXPECT_FALSE(Manager().paused);
}

TEST_F(GamepadPlay, TheMenuIsNavigatedAndItsSettingsSliderMovedWithTheDpad) {
    Open("Menu");
    Frames(2);
    Tap(GamepadButton::DpadDown);
    Selectable* first = EventSystem::Current().Focused();
    ASSERT_TRUE(first) << "the first press shows the focus";
    const std::vector<Selectable*> reachable = EventSystem::Current().Focusable();
    ASSERT_GE(reachable.size(), 3u);
    // Every move stays on something a press could reach now.
    for (GamepadButton b : {GamepadButton::DpadRight, GamepadButton::DpadDown,
                            GamepadButton::DpadLeft, GamepadButton::DpadUp}) {
        Tap(b);
        Selectable* now = EventSystem::Current().Focused();
        ASSERT_TRUE(now);
        EXPECT_NE(std::find(reachable.begin(), reachable.end(), now), reachable.end());
    }

    GameObject* settings = GameObject::Find("SettingsButton");
    ASSERT_TRUE(settings);
    EventSystem::Current().SetFocus(settings->GetComponent<Selectable>());
    Tap(GamepadButton::A);
    Frames(1);
    ASSERT_TRUE(Shown("UI/Settings"));
    Selectable* inside = EventSystem::Current().Focused();
    ASSERT_TRUE(inside);
    EXPECT_TRUE(
        inside->GetGameObject().GetTransform().IsChildOf(Under("UI/Settings")->GetTransform()))
        << "the focus moved into the panel on top: " << FocusName();
    auto* slider =
        Under("UI/Settings/Window/Pages/Controls/LookSens/Slider")->GetComponent<Slider>();
    EventSystem::Current().SetFocus(slider);
    const float before = slider->Value();
    Tap(GamepadButton::DpadRight);
    EXPECT_GT(slider->Value(), before);
    Tap(GamepadButton::DpadLeft);
    EXPECT_FLOAT_EQ(slider->Value(), before);
}

}  // namespace
}  // namespace bb::test
