// Level start, pause and resume, scene changes and the menu panels of every scene.
#include "flow/GameManager.h"

#include <cmath>

#include "ads/AdsController.h"
#include "archery/FirstPersonController.h"
#include "archery/ForCamRotate.h"
#include "flow/LevelList.h"
#include "flow/ModalPanel.h"
#include "flow/SavedKeys.h"
#include "flow/SavedState.h"
#include "flow/SceneVocabulary.h"
#include "platform/app/Application.h"
#include "platform/app/Settings.h"
#include "platform/core/Log.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"

namespace bb {

BB_REFLECT(GameManager) {
    r.Field("Loading", &GameManager::Loading);
    r.Field("Equipment", &GameManager::Equipment);
    r.Field("Settings", &GameManager::Settings);
    r.Field("CameraSens", &GameManager::CameraSens);
    r.Field("SensSlider", &GameManager::SensSlider);
    r.Field("pauseMenu", &GameManager::pauseMenu);
    r.Field("Controls", &GameManager::Controls);
    r.Field("FPSController", &GameManager::FPSController);
    r.Field("StartButton", &GameManager::StartButton);
    r.Field("Shop", &GameManager::Shop);
    r.Field("PlayerMenu", &GameManager::PlayerMenu);
    r.Field("LevelIndex", &GameManager::LevelIndex);
    r.Field("Money", &GameManager::Money);
    r.Field("money", &GameManager::money);
    r.Field("AdIndex", &GameManager::AdIndex);
    r.Op("MoneyUpd", &GameManager::MoneyUpd);
    r.Op("ShowAd", &GameManager::ShowAd);
    r.Op("StartClick", &GameManager::StartClick);
    r.Op("NextLevel", &GameManager::NextLevel);
    r.Op("Restart", &GameManager::Restart);
    r.Op("ToMenu", &GameManager::ToMenu);
    r.Op("Exit", &GameManager::Exit);
    r.Op("ShopOn", &GameManager::ShopOn);
    r.Op("ShopOff", &GameManager::ShopOff);
    r.Op("SettingsOn", &GameManager::SettingsOn);
    r.Op("SettingsOff", &GameManager::SettingsOff);
    r.Op("SensChanged", &GameManager::SensChanged);
    r.Op("MoreGamesAndroid", &GameManager::MoreGamesAndroid);
    r.Op("MoreGamesIOS", &GameManager::MoreGamesIOS);
    r.Op("Pause", &GameManager::Pause);
    r.Op("Resume", &GameManager::Resume);
}

namespace {
bool InMenu() {
    return SceneManager::GetActiveScene().name == Scenes::Menu;
}

}  // namespace

FirstPersonController* GameManager::Controller() const {
    return FPSController ? FPSController->GetComponent<FirstPersonController>() : nullptr;
}

FirstPersonController* GameManager::DesktopController() const {
    FirstPersonController* c = Controller();
    return c && c->PcControls ? c : nullptr;
}

Slider* GameManager::SensitivitySlider() const {
    return SensSlider ? SensSlider->GetComponent<Slider>() : nullptr;
}

void GameManager::Start() {
    Application::SetTargetFrameRate(60);
    if (!InMenu()) {
        if (DesktopController()) {
            SetActiveIfSet(Controls, false);
            Cursor::SetLockState(CursorLockMode::Locked);
            Cursor::SetVisible(false);
        }
        SavedState::ReadGuarded(Keys::LevelIndex, LevelIndex);
        if (Prefs::HasKey(Keys::AdIndex)) {
            AdIndex = Prefs::GetInt(Keys::AdIndex);
            if (AdIndex >= 3) {
                AdIndex = 0;
                SavedState::SetIntAndSave(Keys::AdIndex, 0);
                Log::Info("AdCall - GameManager - Start()");
                ShowAd();
            }
        }
    }
    // The look sensitivity carries over from the last time the settings panel was closed.
    Slider* slider = SensitivitySlider();
    if (Prefs::HasKey(Keys::LookSens)) {
        looksens = Prefs::GetFloat(Keys::LookSens);
        if (slider)
            slider->SetValue(looksens);
    } else if (slider) {
        looksens = slider->Value();
    }
    // One slider sets both the mouse look and the archery camera's drag.
    if (GameObject* rig = GameObject::FindWithTag(Tags::CameraTP)) {
        if (auto* rotator = rig->GetComponent<ForCamRotate>(); rotator && !rotator->SliderSens)
            rotator->SliderSens = SensSlider;
    }
    MoneyUpd();
    Player = GameObject::FindWithTag(Tags::Player);
}

void GameManager::Update() {
    if (Input::GetKeyDown(KeyCode::L) && ::bb::Settings::Current().GetBool("dev.keys")) {
        Log::Info("developer key L: every saved entry deleted");
        Prefs::DeleteAll();
    }
    // Escape acts on the panel on top (back out of settings, resume from the pause); over
    // play it pauses, and over panels without a way back it does nothing.
    // The pad's pause button (Start) is the pause key; its B backs out of panels and the pause,
    // never into them. A key or button being rebound is only that.
    const bool escape =
        Input::GetActionDown(Action::Pause) || Input::GetPadActionDown(Action::Pause);
    if (escape && !InputSystem::Get().rebinding && !ModalPanel::Back()) {
        if (paused) {
            Resume();
        } else {
            Pause();
        }
    } else if (!escape && !InputSystem::Get().rebinding &&
               Gamepad::GetButtonDown(GamepadButton::B) && !ModalPanel::Back() && paused) {
        Resume();
    }
    // A pad pulled out mid-play leaves the player without controls: the same rule as leaving
    // the window.
    if (Gamepad::GetDisconnected())
        OnApplicationPause(true);
    if (auto* events = Engine::Current().GetSystem<EventSystem>())
        events->sticksSteerFocus = InMenu() || paused || ModalPanel::AnyOpen();
    if (CameraSens) {
        if (Slider* slider = SensitivitySlider())
            CameraSens->SetText(std::to_string(std::lround(slider->Value())));
    }
    if (!InMenu()) {
        if (FirstPersonController* c = DesktopController()) {
            c->m_MouseLook.XSensitivity = looksens * 0.13f;
            c->m_MouseLook.YSensitivity = looksens * 0.13f;
        }
    }
}

void GameManager::OnApplicationPause(bool leaving) {
    // Coming back finds the level paused; a screen that already froze the level keeps it.
    if (leaving && !paused && !InMenu() && Time::TimeScale() > 0)
        Pause();
}

void GameManager::MoneyUpd() {
    SavedState::ReadGuarded(Keys::GlobalMoney, money);
    for (auto& label : Money) {
        if (label)
            label->SetText(std::to_string(money));
        SavedState::SetIntAndSave(Keys::GlobalMoney, money);
    }
}

void GameManager::ShowAd() {
    Log::Info("Ads here - GameManager script - ShowAd()");
}

void GameManager::Pause() {
    // A scene without a pause panel would freeze with nothing to resume from (the menu's start
    // button then never loads), and a pause over another panel would stack on it.
    if (!pauseMenu)
        return;
    if (ModalPanel* top = ModalPanel::Top(); top && &top->GetGameObject() != pauseMenu.Get())
        return;
    paused = true;
    FPSController = GameObject::Find(Names::FPSController);
    if (FirstPersonController* c = Controller()) {
        if (c->PcControls) {
            c->LockRotateView = true;
            c->m_MouseLook.lockCursor = false;
            Cursor::SetLockState(CursorLockMode::None);
            Cursor::SetVisible(true);
        } else {
            SetActiveIfSet(Controls, false);
        }
    }
    SetActiveIfSet(pauseMenu, true);
    Time::SetTimeScale(0);
}

void GameManager::Resume() {
    paused = false;
    Time::SetTimeScale(1);
    SetActiveIfSet(pauseMenu, false);
    if (FirstPersonController* c = Controller()) {
        if (c->PcControls) {
            c->LockRotateView = false;
            c->m_MouseLook.lockCursor = true;
            Cursor::SetVisible(false);
        } else {
            SetActiveIfSet(Controls, true);
        }
    }
}

void GameManager::StartClick() {
    // Once every numbered level is won, PLAY offers them all again instead of starting over.
    if (LevelList::AllWon()) {
        if (GameObject* list = GameObject::Find(Names::LevelList)) {
            if (auto* levels = list->GetComponent<LevelList>()) {
                levels->Open();
                return;
            }
        }
    }
    SetActiveIfSet(Loading, true);
    SetActiveIfSet(Equipment, false);
    StartCoroutine(startDelay());
}

Routine GameManager::startDelay() {
    co_await WaitSeconds(0.5f);
    std::string scene = Scenes::FirstLevel;
    if (Prefs::HasKey(Keys::LevelIndex)) {
        LevelIndex = Prefs::GetInt(Keys::LevelIndex);
        scene = Scenes::LevelScene(LevelIndex);
    }
    if (Engine::Current().BuildIndexOf(scene) < 0) {
        // Past the last level (a menu without the level list) play goes on at the last one and
        // the progress stays; a number below the first level starts at the first.
        const int last = LevelList::LevelCount();
        scene = LevelIndex > last && last > 0 ? Scenes::LevelScene(last) : Scenes::FirstLevel;
    }
    SceneManager::LoadScene(scene);
}

void GameManager::NextLevel() {
    SetActiveIfSet(Loading, true);
    StartCoroutine(NextLevelDelay());
}

Routine GameManager::NextLevelDelay() {
    // Skipping from the pause panel starts frozen: a scaled wait would never end, and the next
    // level would open frozen too.
    co_await WaitRealSeconds(0.5f);
    Time::SetTimeScale(1);
    int b = SceneManager::GetActiveScene().buildIndex;
    if (b + 1 < SceneManager::SceneCountInBuildSettings()) {
        SceneManager::LoadScene(b + 1);
    } else if (Scenes::LevelNumber(SceneManager::GetActiveScene().name) > 0) {
        // Past the last level the game says the numbered levels are done; the progress stays.
        LevelList::ShowDoneOnArrival();
        SceneManager::LoadScene(Scenes::Menu);
    } else {
        SceneManager::LoadScene(Scenes::FirstLevel);
        LevelIndex = 1;
        SavedState::SetIntAndSave(Keys::LevelIndex, 1);
    }
}

void GameManager::Restart() {
    Ref<GameManager> self(this);
    auto action = [self] {
        if (self)
            self->StartCoroutine(self->restartDelay());
    };
    if (AdsController* ads = AdsController::This()) {
        ads->MY_ShowInterstitial(action);
    } else {
        action();
    }
}

Routine GameManager::restartDelay() {
    co_await WaitRealSeconds(0.1f);
    Time::SetTimeScale(1);
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void GameManager::ToMenu() {
    if (!Prefs::HasKey(Keys::TutorProgress) || Prefs::GetInt(Keys::TutorProgress) != 1) {
        Log::Info("AdCall - GameManager - ToMenu()");
    }
    Time::SetTimeScale(1);
    SceneManager::LoadScene(Scenes::Menu);
}

void GameManager::Exit() {
    if (AdsController* ads = AdsController::This()) {
        ads->MY_Quit();
    } else {
        Application::Quit();
    }
}

void GameManager::ShopOn() {
    MoneyUpd();
    SetActiveIfSet(Shop, true);
    SetActiveIfSet(PlayerMenu, false);
    // The equipment stats panel shares this object in the menu.
    for (auto& c : GetGameObject().Components()) {
        if (const OpInfo* op = c->GetType().FindOp("AllStatsUpd"))
            op->call(*c, OpArg{});
    }
}

void GameManager::ShopOff() {
    MoneyUpd();
    SetActiveIfSet(Shop, false);
    SetActiveIfSet(PlayerMenu, true);
}

void GameManager::SettingsOn() {
    SetActiveIfSet(Settings, true);
}

void GameManager::SettingsOff() {
    SetActiveIfSet(Settings, false);
    if (Slider* slider = SensitivitySlider())
        looksens = slider->Value();
    SavedState::SetFloatAndSave(Keys::LookSens, looksens);
}

void GameManager::SensChanged() {
    if (Slider* slider = SensitivitySlider()) {
        looksens = slider->Value();
        SavedState::SetFloatAndSave(Keys::LookSens, looksens);
    }
}

void GameManager::MoreGamesAndroid() {
    Application::OpenURL(::bb::Settings::Current().GetText("links.more_games_android"));
}

void GameManager::MoreGamesIOS() {
    Application::OpenURL(::bb::Settings::Current().GetText("links.more_games_ios"));
}

}  // namespace bb
