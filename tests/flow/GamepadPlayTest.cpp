// Playing with a gamepad: walking and looking, the pause and its panel by d-pad and A, the menu.
#include <functional>

#include "flow/EpisodeTestSupport.h"
#include "flow/GameManager.h"
#include "flow/KeyHintText.h"
#include "platform/input/GamepadTestSupport.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace bb::test {
namespace {

// Plays the shipped scenes through a virtual gamepad that is plugged into the engine for each
// test. A test sets a button or stick, runs frames so the input is read, and then checks the
// player, the manager or the focus held by EventSystem. That focus is what the d-pad moves and A
// presses, and a click comes only with the release, so a press takes one frame down and one up.
// Mouse, key and pad input all change what is shown, so the order of the steps within a test
// matters.
class GamepadPlay : public EpisodeTest {
  protected:
    void SetUp() override {
        EpisodeTest::SetUp();
        // The pad is attached to the engine, which the base SetUp has to create first.
        pad = PlugInGamepad(*engine);
        ASSERT_TRUE(pad->Attached());
    }
    void TearDown() override {
        // The pad goes before the base class destroys the engine it is plugged into. For a test
        // that already pulled it out, this does nothing.
        pad.reset();
        EpisodeTest::TearDown();
    }
    // This hides the Tap for keys in FlowTest, so the tests here press keys through Script(). The
    // frame after each change lets the game see both the press and the release.
    void Tap(GamepadButton button) {
        pad->SetButton(button, true);
        Frames(1);
        pad->SetButton(button, false);
        Frames(1);
    }
    GameManager& Manager() {
        return *GameObject::FindWithTag("GameManager")->GetComponent<GameManager>();
    }
    /// A on the menu's SETTINGS button.
    bool OpenSettingsWithA() {
        GameObject* settings = GameObject::Find("SettingsButton");
        if (!settings)
            return false;
        // Setting the focus directly keeps the tests that only need the settings screen
        // independent of the menu's layout.
        EventSystem::Current().SetFocus(settings->GetComponent<Selectable>());
        Tap(GamepadButton::A);
        Frames(1);
        return Shown("UI/Settings");
    }
    // With nothing focused this gives an empty name, so a comparison fails with a message instead
    // of dereferencing null.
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
    // The first argument picks the stick: false is the left one, true the right.
    pad->SetStick(false, Vec2(0, 1));
    Seconds(0.5);
    pad->SetStick(false, Vec2(0));
    const Vec3 walked = Player().GetTransform().Position() - start;
    // The dot product keeps only the part of the movement along the starting direction, so sliding
    // sideways or settling on the floor does not count as walking.
    EXPECT_GT(glm::dot(walked, facing), 0.5f) << "forward, where the player faces";

    pad->SetStick(true, Vec2(1, 0));
    Seconds(0.5);
    pad->SetStick(true, Vec2(0));
    Frames(1);
    const Vec3 now = Player().GetTransform().Forward();
    // For a view along +z that turns right by an angle a, this component is sin(a): positive to
    // the right, negative to the left. 0.1 is about 6 degrees. Turning past half a circle would
    // flip the sign, so the hold must stay short.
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
    // One button lies between Restart and MenuButton, hence two presses down, and three up again
    // to get back to Resume.
    Tap(GamepadButton::DpadDown);
    Tap(GamepadButton::DpadDown);
    EXPECT_EQ(FocusName(), "MenuButton");
    Tap(GamepadButton::DpadDown);
    EXPECT_EQ(FocusName(), "MenuButton") << "the last one keeps it";
    Tap(GamepadButton::DpadUp);
    Tap(GamepadButton::DpadUp);
    Tap(GamepadButton::DpadUp);
    ASSERT_EQ(FocusName(), "Resume");

    // Press and release are done by hand rather than with Tap, to look at the state between them.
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
    // The mouse has just removed the focus, so B has to work with no button selected.
    Tap(GamepadButton::B);
    EXPECT_FALSE(Manager().paused);
}

TEST_F(GamepadPlay, TheMenuIsNavigatedAndItsSettingsSliderMovedWithTheDpad) {
    Open("Menu");
    Frames(2);
    Tap(GamepadButton::DpadDown);
    Selectable* first = EventSystem::Current().Focused();
    ASSERT_TRUE(first) << "the first press shows the focus";
    // Taken before the moves, as the set they are checked against. A move with no neighbour on
    // that side may stay where it is and still passes.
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

    ASSERT_TRUE(OpenSettingsWithA());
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
    // One step back must undo one step forward exactly. This holds only because the slider did not
    // start at its maximum, which the check above proves.
    Tap(GamepadButton::DpadLeft);
    EXPECT_FLOAT_EQ(slider->Value(), before);
}

// The right stick's click crouches and stands up again; the hints name pad buttons while the pad
// is what the player uses, and keys again once a key is pressed.
TEST_F(GamepadPlay, TheStickClickCrouchesAndTheHintsNameThePadsButtons) {
    OpenEpisode();
    ASSERT_FALSE(Walker().crouch);
    Tap(GamepadButton::RightStick);
    EXPECT_TRUE(Walker().crouch);
    Tap(GamepadButton::RightStick);
    EXPECT_FALSE(Walker().crouch);

    // Reads the label anew on each call, since the hints are rewritten when the player changes
    // device.
    auto text = [&](const std::string& path) { return Under(path)->GetComponent<Text>()->text; };
    // rfind with position 0 can match only at the very start, so a result of 0 means the text
    // begins with these words.
    EXPECT_EQ(text("UI/Hud/Keys").rfind("Sticks walk, look   X pick up", 0), 0u)
        << text("UI/Hud/Keys");
    EXPECT_NE(text("UI/Hud/Keys").find("RS crouch   Start pause"), std::string::npos);
    // Expand fills in the name for the device used last, which is the pad after the stick clicks
    // above.
    EXPECT_EQ(KeyHintText::Expand("{interact}  use"), "X  use") << "the HintE prompt";
    Script().PressKey(KeyCode::W);
    Frames(1);
    Script().ReleaseKey(KeyCode::W);
    Frames(1);
    EXPECT_EQ(text("UI/Hud/Keys").rfind("W A S D walk", 0), 0u) << text("UI/Hud/Keys");

    // This pad press also switches the hints back from keys, so the panel lists pad buttons.
    Tap(GamepadButton::Start);
    ASSERT_TRUE(Manager().paused);
    EXPECT_EQ(text("UI/PausePanel/Keys"), "Start  resume\nB  back\nD-pad  choose\nA  press");
}

TEST_F(GamepadPlay, TheFirstLevelsHintSaysHowToShootWithThePad) {
    Open("GameScene 1");
    Frames(2);
    Text& hint = *GameObject::Find("Hint")
                      ->GetTransform()
                      .Find("Panel/Text")
                      ->GetGameObject()
                      .GetComponent<Text>();
    // The pad is already plugged in, yet the hint still speaks of the mouse: the text follows the
    // device that is used, not the one that is connected.
    EXPECT_EQ(hint.text.rfind("Hold AIM (or the left mouse button)", 0), 0u) << hint.text;
    Tap(GamepadButton::A);
    EXPECT_EQ(hint.text.rfind("Hold RT to step out and draw, aim with the right stick", 0), 0u)
        << hint.text;
}

// A held direction repeats only where it changes a value: a slider runs over its range, a list of
// buttons is still one step per press. In menus the left stick does what the d-pad does.
TEST_F(GamepadPlay, AHeldDirectionRepeatsOnASliderAfterADelayAndNowhereElse) {
    Open("Menu");
    Frames(2);
    ASSERT_TRUE(OpenSettingsWithA());
    auto* slider =
        Under("UI/Settings/Window/Pages/Controls/LookSens/Slider")->GetComponent<Slider>();
    struct Hold {
        const char* what;
        std::function<void(bool)> hold;
    };
    // The stick is pushed slightly off its axis, to (0.9, 0.1), and must still count as plain
    // right. Both entries go through the same checks.
    const Hold holds[] = {
        {"d-pad", [&](bool on) { pad->SetButton(GamepadButton::DpadRight, on); }},
        {"left stick", [&](bool on) { pad->SetStick(false, on ? Vec2(0.9f, 0.1f) : Vec2(0)); }},
    };
    // The rows are reached from the tabs above them and from the buttons below them.
    EventSystem::Current().SetFocus(
        Under("UI/Settings/Window/Tabs/Controls")->GetComponent<Selectable>());
    Tap(GamepadButton::DpadDown);
    EXPECT_EQ(EventSystem::Current().Focused(), slider);
    EventSystem::Current().SetFocus(Under("UI/Settings/Window/Done")->GetComponent<Selectable>());
    Tap(GamepadButton::DpadUp);
    EXPECT_EQ(EventSystem::Current().Focused(),
              Under("UI/Settings/Window/Pages/Controls/Deadzone/Slider")->GetComponent<Slider>());
    for (const Hold& h : holds) {
        SCOPED_TRACE(h.what);
        // Starting at the minimum leaves the whole range for the hold to run through.
        slider->SetValue(slider->minValue);
        EventSystem::Current().SetFocus(slider);
        const float start = slider->Value();
        h.hold(true);
        Frames(1);
        EXPECT_EQ(slider->Value(), start + 1) << "the press steps at once";
        // With the frame above, this stops two frames short of the delay: a delay of 0.5 s would
        // give 1 + 27 = 28 of 30 frames.
        Frames(int(EventSystem::RepeatDelay * 60) - 3);
        EXPECT_EQ(slider->Value(), start + 1) << "no repeat before the delay";
        Seconds(2.5);
        EXPECT_EQ(slider->Value(), slider->maxValue) << "held, it runs to the end";
        h.hold(false);
        Frames(1);
        // The stick's small upward part must not have carried the focus to another row during the
        // long hold.
        EXPECT_EQ(EventSystem::Current().Focused(), slider) << "the stick kept the focus";
    }

    // Between buttons a held direction moves once.
    Selectable* before = EventSystem::Current().Focused();
    // The focus is still on the slider from the loop above, so the first step leads up out of it.
    // The buttons reached there must then ignore the rest of the hold.
    pad->SetButton(GamepadButton::DpadUp, true);
    Frames(1);
    Selectable* once = EventSystem::Current().Focused();
    EXPECT_NE(once, before);
    Seconds(1);
    EXPECT_EQ(EventSystem::Current().Focused(), once);
    pad->SetButton(GamepadButton::DpadUp, false);
    Frames(1);
}

// Pulling the pad out mid-play pauses as leaving the window does; the menu has nothing to pause.
TEST_F(GamepadPlay, APadUnpluggedWhilePlayingPausesTheGame) {
    struct Case {
        const char* scene;
        bool pauses;
    };
    for (const Case& c :
         {Case{"GameScene 1", true}, Case{"GameScene", true}, Case{"Menu", false}}) {
        SCOPED_TRACE(c.scene);
        if (std::string(c.scene) == "GameScene")
            OpenEpisode();
        else
            Open(c.scene);
        // The round before pulled the pad out, so each later scene needs a new one.
        if (!pad)
            pad = PlugInGamepad(*engine);
        Frames(2);
        ASSERT_TRUE(Gamepad::Connected());
        ASSERT_FALSE(Manager().paused);
        // Destroying the virtual pad is what unplugs it; no button is pressed, so the pause can
        // come only from the loss.
        pad.reset();
        Frames(2);
        EXPECT_EQ(Manager().paused, c.pauses);
        EXPECT_EQ(Time::TimeScale() == 0, c.pauses);
        if (c.pauses) {
            ASSERT_TRUE(Manager().pauseMenu);
            EXPECT_TRUE(Manager().pauseMenu->ActiveInHierarchy()) << "the pause panel is up";
            // Sets the time running again before the next scene opens, since a load would keep it
            // frozen.
            Manager().Resume();
        }
    }
}

}  // namespace
}  // namespace bb::test
