// The settings screen as a player uses it: reached from the menu and the pause panels, every
// change applied at once and saved, reset per tab, keys rebound, every screen shape.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "archery/FirstPersonController.h"
#include "flow/FlowTestSupport.h"
#include "flow/SavedKeys.h"
#include "flow/SettingRow.h"
#include "flow/SettingsScreen.h"
#include "platform/app/Application.h"
#include "platform/app/LiveSettings.h"
#include "platform/input/GamepadTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIRect.h"

namespace bb::test {
namespace {

namespace fs = std::filesystem;

// Drives the settings screen with scripted mouse, key and gamepad input and checks each change in
// up to three places: the label on the screen, the running game and the settings file. The file
// lives in a temporary directory made for each test, so changes never reach real settings.
// OpenScreen comes first, then ShowTab, because rows can be clicked only while their page is
// showing. The last test lays the screen out at several sizes and scales.
class SettingsScreenTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        // mkdtemp overwrites the trailing X characters with a unique ending, so this has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/blockbow-settings-screen-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        LiveSettings::SetFile(dir_ / Settings::kFileName);
    }
    void TearDown() override {
        // The settings are detached from the file before the directory is deleted. UI scale, touch
        // mode and screen size are shared by the process and would otherwise carry over into later
        // tests.
        LiveSettings::SetFile({});
        Canvas::SetUserScale(1);
        Application::SetTouchControls(false);
        Screen::SetSize(1280, 720);
        FlowTest::TearDown();
        fs::remove_all(dir_);
    }
    // Returns null for a missing path, whereas Part reports the path as a failure and expects it
    // to exist.
    GameObject* Under(const std::string& path) {
        Transform* t = GameObject::FindWithTag("GameManager")->GetTransform().Find(path);
        return t ? &t->GetGameObject() : nullptr;
    }
    GameObject& Part(const std::string& path) {
        GameObject* o = Under("UI/Settings/" + path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool ScreenShown() { return Under("UI/Settings")->ActiveInHierarchy(); }
    /// Opens the screen as a player does: from the menu, or from the pause panel elsewhere.
    void OpenScreen(const std::string& scene) {
        Open(scene);
        Frames(2);
        if (scene == "Menu") {
            Click("GameManager/UI/PlayerMenu/SettingsButton");
        } else {
            Tap(KeyCode::Escape);
            Click("GameManager/UI/PausePanel/SettingsButton");
        }
        ASSERT_TRUE(ScreenShown()) << scene;
    }
    void ShowTab(const std::string& tab) { Click("GameManager/UI/Settings/Window/Tabs/" + tab); }
    /// Presses and lets go on a slider at `share` of its length.
    void SetSlider(const std::string& row, float share) {
        // The press lands at the given share of the slider's width, halfway down. On a slider that
        // starts at x 400 and is 200 wide, a share of 0.5 presses at 500. A share of 0.999 stays
        // just inside the right end.
        const Rect r = Part("Window/Pages/" + row + "/Slider").GetComponent<UIRect>()->ScreenRect();
        Script().MouseMoveTo(Vec2(r.x + r.width * share, r.Center().y));
        Script().MouseButtonDown(0);
        // Press and release fall in separate frames, so the slider sees the button held for one
        // frame.
        Frames(1);
        Script().MouseButtonUp(0);
        Frames(1);
    }
    void ClickRow(const std::string& row, const std::string& control) {
        Click("GameManager/UI/Settings/Window/Pages/" + row + "/" + control);
    }
    // The second argument names the child that holds the text: "Value" on slider rows, a nested
    // label such as "Choice/Label" or "Key/Label" on others.
    std::string Shown(const std::string& row, const std::string& value = "Value") {
        return Part("Window/Pages/" + row + "/" + value).GetComponent<Text>()->text;
    }
    // Reads the file from disk instead of the settings in memory, which proves that the change was
    // written. Parsing throws if the file is missing or empty, and the test then fails.
    nlohmann::json Saved() {
        std::ifstream in(dir_ / Settings::kFileName);
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str());
    }

    fs::path dir_;
};

TEST_F(SettingsScreenTest, OpensFromTheMenuAndEveryPausePanelAndEscapeClosesIt) {
    for (const char* scene : {"Menu", "GameScene 1", "GameScene"}) {
        SCOPED_TRACE(scene);
        OpenScreen(scene);
        EXPECT_TRUE(Part("Window/Pages/Controls").ActiveInHierarchy()) << "CONTROLS comes first";
        Tap(KeyCode::Escape);
        EXPECT_FALSE(ScreenShown());
        // The menu has no pause to return to, so this is checked only in the scenes where the
        // screen was reached from the pause panel.
        if (std::string(scene) != "Menu") {
            EXPECT_TRUE(Manager().paused) << "back on the pause panel";
        }
    }
}

TEST_F(SettingsScreenTest, AVolumeSliderReachesTheMixerAtOnceIsHeardAndSaved) {
    OpenScreen("Menu");
    ShowTab("Audio");
    RecordingOutput& out = *AudioSystem::Of(*engine).Recorder();
    // Sounds from opening the screen and changing tabs are dropped, so the counts below cover the
    // sliders alone.
    out.ClearEvents();
    SetSlider("Audio/Master", 0.5f);
    // The tolerance is a little over one percent, since the press falls on a pixel and the value
    // is shown in whole percents.
    EXPECT_NEAR(AudioSystem::Of(*engine).MasterVolume(), 0.5f, 0.011f);
    EXPECT_EQ(Shown("Audio/Master"), "50%");
    EXPECT_EQ(out.EventsOf(AudioEvent::Kind::OneShot, "hit_ding").size(), 1u)
        << "heard as it moves";
    EXPECT_NEAR(Saved()["audio"]["master_volume"].get<double>(), 0.5, 0.011);

    SetSlider("Audio/Effects", 0.0f);
    EXPECT_EQ(AudioSystem::Of(*engine).EffectsVolume(), 0.0f);
    // A press at 0.999 has to give exactly 1, so the top of the range can be reached without
    // hitting the very last pixel.
    SetSlider("Audio/Music", 0.999f);
    EXPECT_EQ(AudioSystem::Of(*engine).MusicVolume(), 1.0f);
    EXPECT_EQ(out.EventsOf(AudioEvent::Kind::Play, "music_band1").size(), 1u)
        << "the silent menu plays a bar of music";
    EXPECT_EQ(Saved()["audio"]["music_volume"], 1.0);
    EXPECT_EQ(Saved()["audio"]["effects_volume"], 0.0);
}

TEST_F(SettingsScreenTest, ResetPutsOnlyTheOpenTabBackToItsDefaults) {
    OpenScreen("GameScene 1");
    // The reference is kept across the tab changes below and read again after the last reset, as
    // the row's object stays while its page is hidden.
    GameObject& look = Part("Window/Pages/Controls/LookSens/Slider");
    look.GetComponent<Slider>()->SetValue(25);
    Frames(1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Keys::LookSens), 25.0f) << "stored at once";
    ShowTab("Audio");
    // This change on the Audio tab is the control: the reset pressed later on the Video tab must
    // leave it at about 0.3.
    SetSlider("Audio/Master", 0.3f);
    ShowTab("Video");
    // One click moves the choice on by one step, here from the default 60 to 120.
    ClickRow("Video/FrameCap", "Choice");
    ClickRow("Video/Vsync", "Toggle");
    EXPECT_EQ(Settings::Current().GetInt("video.frame_cap"), 120);
    EXPECT_EQ(Shown("Video/FrameCap", "Choice/Label"), "<  120 fps  >");
    EXPECT_FALSE(Settings::Current().GetBool("window.vsync"));

    Click("GameManager/UI/Settings/Window/Reset");
    EXPECT_EQ(Settings::Current().GetInt("video.frame_cap"), 60);
    EXPECT_TRUE(Settings::Current().GetBool("window.vsync"));
    EXPECT_EQ(Saved()["video"]["frame_cap"], 60);
    EXPECT_NEAR(Settings::Current().GetFloat("audio.master_volume"), 0.3f, 0.011f)
        << "another tab keeps its changes";

    // The look sensitivity was changed before the first reset and is still 25 at this point. Only
    // a reset with its own tab open brings back 15.
    ShowTab("Controls");
    Click("GameManager/UI/Settings/Window/Reset");
    EXPECT_FLOAT_EQ(look.GetComponent<Slider>()->Value(), 15.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Keys::LookSens), 15.0f);
}

TEST_F(SettingsScreenTest, TheFieldOfViewReachesTheWalkingCamera) {
    OpenScreen("GameScene");
    ShowTab("Video");
    SetSlider("Video/Fov", 0.999f);
    EXPECT_EQ(Shown("Video/Fov"), "100\u00b0");
    // The first Escape closes the settings and the second closes the pause, so the camera is
    // checked in the resumed game.
    Tap(KeyCode::Escape);
    Tap(KeyCode::Escape);
    ASSERT_FALSE(Manager().paused);
    auto* walker = GameObject::Find("FPSController")->GetComponent<FirstPersonController>();
    EXPECT_FLOAT_EQ(walker->GetComponentInChildren<Camera>()->fieldOfView, 100.0f);
    EXPECT_EQ(Saved()["video"]["fov"], 100.0);
}

TEST_F(SettingsScreenTest, AKeyReboundOnTheKeysTabDrivesItsActionAndConflictsAreNamed) {
    OpenScreen("GameScene 1");
    ShowTab("Keys");
    // The click puts the row into waiting; the next key pressed becomes the binding instead of
    // acting on the game.
    ClickRow("Keys/Key_pause", "Key");
    EXPECT_EQ(Shown("Keys/Key_pause", "Key/Label"), "Press a key");
    Tap(KeyCode::P);
    EXPECT_TRUE(ScreenShown());
    EXPECT_EQ(Shown("Keys/Key_pause", "Key/Label"), "P");
    EXPECT_EQ(Saved()["keys"]["pause"], "P");

    // Escape leaves a key as it was, and does not close the screen while a key is awaited.
    ClickRow("Keys/Key_jump", "Key");
    Tap(KeyCode::Escape);
    EXPECT_TRUE(ScreenShown());
    EXPECT_EQ(Settings::Current().GetText("keys.jump"), "Space");

    // A quick click, pressed and let go within one frame, waits for a key all the same.
    const Rect jump = Part("Window/Pages/Keys/Key_jump/Key").GetComponent<UIRect>()->ScreenRect();
    Script().MouseMoveTo(jump.Center());
    Script().MouseButtonDown(0);
    Script().MouseButtonUp(0);
    Frames(2);
    EXPECT_EQ(Shown("Keys/Key_jump", "Key/Label"), "Press a key");
    // W already walks forward. The clash is not refused: the key is taken for jump as well, and
    // the warning names both actions.
    Tap(KeyCode::W);
    Frames(1);
    EXPECT_EQ(Part("Window/Warning").GetComponent<Text>()->text, "W is Walk forward and Jump");

    Tap(KeyCode::P);  // the pause key backs out of the screen, then resumes
    EXPECT_FALSE(ScreenShown());
    Tap(KeyCode::P);
    EXPECT_FALSE(Manager().paused);
    // The old key must be dead once pause has moved to P, which the next tap shows still works.
    Tap(KeyCode::Escape);
    EXPECT_FALSE(Manager().paused) << "Escape pauses no more";
    Tap(KeyCode::P);
    EXPECT_TRUE(Manager().paused);
}

// With the pad in hand the KEYS tab shows and changes pad buttons: A on a row, then the button.
TEST_F(SettingsScreenTest, PadButtonsAreShownAndReboundOnTheKeysTabWhileThePadIsUsed) {
    // The pad is plugged in before the screen opens, yet the rows go on naming keys until one of
    // its buttons is pressed.
    std::unique_ptr<VirtualGamepad> pad = PlugInGamepad(*engine);
    OpenScreen("GameScene 1");
    ShowTab("Keys");
    EXPECT_EQ(Shown("Keys/Key_jump", "Key/Label"), "Space");
    EXPECT_EQ(Part("Window/Warning").GetComponent<Text>()->text,
              "Press a gamepad button to see and change the pad's buttons");

    // Press and release each get a frame of their own, so the game sees both changes.
    auto tap = [&](GamepadButton b) {
        pad->SetButton(b, true);
        Frames(1);
        pad->SetButton(b, false);
        Frames(1);
    };
    tap(GamepadButton::DpadDown);  // shows the focus; now the rows name pad buttons
    EXPECT_EQ(Shown("Keys/Key_jump", "Key/Label"), "A");
    EXPECT_EQ(Shown("Keys/Key_crouch", "Key/Label"), "RS");
    EXPECT_EQ(Shown("Keys/Key_forward", "Key/Label"), "Left stick");
    // A dash stands for an action that has no pad button.
    EXPECT_EQ(Shown("Keys/Key_screenshot", "Key/Label"), "-");

    // The focus is set directly, so the test does not depend on how many steps down the list the
    // row lies.
    EventSystem::Current().SetFocus(
        Part("Window/Pages/Keys/Key_jump/Key").GetComponent<Selectable>());
    tap(GamepadButton::A);
    EXPECT_EQ(Shown("Keys/Key_jump", "Key/Label"), "Press a button");
    // B would otherwise lead back out of the screen. While a button is awaited it has to be taken
    // as the binding.
    tap(GamepadButton::B);
    EXPECT_TRUE(ScreenShown()) << "B was the new button, not a way back";
    EXPECT_EQ(Shown("Keys/Key_jump", "Key/Label"), "B");
    EXPECT_EQ(Saved()["pad"]["jump"], "b");
    EXPECT_EQ(Saved()["keys"]["jump"], "Space") << "the key stays";
    Frames(1);

    // The pad's Y for jump clashes with put down, read in the same scenes.
    tap(GamepadButton::A);
    // The row still has the focus, so A has started another wait and Y now replaces B.
    tap(GamepadButton::Y);
    EXPECT_EQ(Part("Window/Warning").GetComponent<Text>()->text, "Y is Jump and Put down");
    // Both rows in the clash have to be marked alike, not just the one changed last.
    EXPECT_EQ(Part("Window/Pages/Keys/Key_jump/Key/Label").GetComponent<Text>()->color,
              Part("Window/Pages/Keys/Key_put_down/Key/Label").GetComponent<Text>()->color);

    Script().MouseMoveBy(Vec2(4, 0));
    Frames(1);
    EXPECT_EQ(Shown("Keys/Key_jump", "Key/Label"), "Space") << "the mouse brings the keys back";
    // Leaving the tab and coming back shows the page afresh before its reset is pressed.
    ShowTab("Controls");
    ShowTab("Keys");
    Click("GameManager/UI/Settings/Window/Reset");
    EXPECT_EQ(Settings::Current().GetText("pad.jump"), "a") << "reset covers the pad buttons";
}

// From a 4:3 monitor to a 2.4:1 one, and a phone held sideways with the largest UI scale: the
// window stays on the screen, its rows inside it and apart, and what a finger presses is big.
TEST_F(SettingsScreenTest, FitsEveryScreenShapeWithFingerSizedControls) {
    struct Case {
        const char* what;
        int width, height;
        float uiScale;
        bool touch;
    } cases[] = {
        {"4:3", 1024, 768, 1.0f, false},       {"16:9", 1280, 720, 1.0f, false},
        {"2.4:1", 1728, 720, 1.0f, false},     {"2.4:1 large", 1728, 720, 1.2f, false},
        {"4:3 large", 800, 600, 1.2f, false},  {"phone", 844, 390, 1.0f, true},
        {"phone large", 844, 390, 1.2f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Application::SetTouchControls(c.touch);
        Canvas::SetUserScale(c.uiScale);
        // Touch mode, UI scale and size are all set before the scene opens, so the screen is built
        // for them from the start.
        Screen::SetSize(c.width, c.height);
        OpenScreen("Menu");
        const Rect window = Part("Window").GetComponent<UIRect>()->ScreenRect();
        EXPECT_GE(window.x, 0);
        EXPECT_GE(window.y, 0);
        EXPECT_LE(window.x + window.width, float(c.width));
        EXPECT_LE(window.y + window.height, float(c.height));
        // Touch play has no keys to rebind, so the Keys tab is hidden there and skipped in the
        // loop below.
        EXPECT_EQ(Part("Window/Tabs/Keys").ActiveSelf(), !c.touch);
        // A tenth of the height makes 39 pixels on the 390-pixel phone. The limit applies only in
        // the touch cases.
        const float finger = 0.1f * float(c.height);  // about 9 mm on a phone held sideways
        for (const char* tab : {"Controls", "Audio", "Video", "Keys", "Gameplay"}) {
            if (c.touch && std::string(tab) == "Keys")
                continue;
            SCOPED_TRACE(tab);
            ShowTab(tab);
            const Rect tabRect =
                Part(std::string("Window/Tabs/") + tab).GetComponent<UIRect>()->ScreenRect();
            if (c.touch) {
                EXPECT_GE(tabRect.height, finger);
            }
            std::vector<Rect> rows;
            for (Transform* row :
                 Part(std::string("Window/Pages/") + tab).GetTransform().Children()) {
                // Rows switched off for this mode take up no visible room, so their rectangles are
                // not measured.
                if (!row->GetGameObject().ActiveSelf())
                    continue;
                const Rect r = row->GetGameObject().GetComponent<UIRect>()->ScreenRect();
                // Half a pixel of slack on each side allows for rounding in the scaled layout.
                EXPECT_GE(r.x, window.x - 0.5f) << row->GetGameObject().Name();
                EXPECT_LE(r.x + r.width, window.x + window.width + 0.5f);
                EXPECT_GE(r.y, window.y - 0.5f);
                EXPECT_LE(r.y + r.height, window.y + window.height + 0.5f);
                if (c.touch) {
                    EXPECT_GE(r.height, finger) << row->GetGameObject().Name();
                }
                // Each row is compared with those already collected, so every pair on the page is
                // checked once.
                for (const Rect& other : rows) {
                    // Two rows are apart when they are clear of each other on at least one axis,
                    // with up to half a pixel of overlap allowed. Below a row at y 100 with height
                    // 40, a row at 139.6 passes and one at 139.4 does not. Rows placed side by
                    // side pass by their x values.
                    const bool apart =
                        r.x >= other.x + other.width - 0.5f || other.x >= r.x + r.width - 0.5f ||
                        r.y >= other.y + other.height - 0.5f || other.y >= r.y + r.height - 0.5f;
                    EXPECT_TRUE(apart) << row->GetGameObject().Name();
                }
                rows.push_back(r);
            }
        }
    }
}

}  // namespace
}  // namespace bb::test
