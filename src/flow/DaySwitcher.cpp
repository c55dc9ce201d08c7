// The day cycle of the two episode scenes: the day number and the kid's escapes in the store,
// the fade at a day's end, the reload for the next day and the episode win screens.
#include "flow/DaySwitcher.h"

#include "ads/AdsController.h"
#include "archery/FirstPersonController.h"
#include "flow/SavedKeys.h"
#include "flow/SavedState.h"
#include "flow/SceneVocabulary.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"

namespace bb {

BB_REFLECT(DaySwitcher) {
    r.Field("Day", &DaySwitcher::Day);
    r.Field("DayText", &DaySwitcher::DayText);
    r.Field("WinScreen", &DaySwitcher::WinScreen);
    r.Field("Player", &DaySwitcher::Player);
    r.Field("Announce", &DaySwitcher::Announce);
    r.Field("KidEscaped", &DaySwitcher::KidEscaped);
    r.Field("DaySwitched", &DaySwitcher::DaySwitched);
    r.Op("DaySwitch", &DaySwitcher::DaySwitch);
    r.Op("KidEscape", &DaySwitcher::KidEscape);
    r.Op("LevelDayRestarter", &DaySwitcher::LevelDayRestarter);
    r.Op("VeryRestartDelayer", &DaySwitcher::VeryRestartDelayer);
    r.Op("RestartStage2Delayer", &DaySwitcher::RestartStage2Delayer);
    r.Op("StartNewDay", &DaySwitcher::StartNewDayRoutine);
    r.Op("Episode1Start", &DaySwitcher::Episode1Start);
    r.Op("Episode2Start", &DaySwitcher::Episode2Start);
    r.Op("DaySave", &DaySwitcher::DaySave);
    r.Op("AnnounceSave", &DaySwitcher::AnnounceSave);
    r.Op("KidEscapeRestore", &DaySwitcher::KidEscapeRestore);
}

namespace {
// The fade trigger fires 2 s after the day ends and the follow-up runs 3 s later, so a day's end
// takes 5 s of game time.
constexpr float kFadeDelay = 2;
constexpr float kFadeLength = 3;
constexpr float kNewDayDelay = 5;
constexpr int kNewDayLimit = 5;
constexpr const char* kFadeTrigger = "In";

const std::string& ActiveScene() {
    return SceneManager::GetActiveScene().name;
}

// Looks the screen up by its path below the object tagged as game manager; a missing hub or path
// leaves everything as it is.
void ShowUnderManager(const char* path) {
    GameObject* hub = GameObject::FindWithTag(Tags::GameManager);
    if (Transform* screen = hub ? hub->GetTransform().Find(path) : nullptr)
        screen->GetGameObject().SetActive(true);
}

void FreePointer() {
    Cursor::SetLockState(CursorLockMode::None);
    Cursor::SetVisible(true);
}
}  // namespace

void DaySwitcher::Start() {
    FPSController = GameObject::FindWithTag(Tags::Player);
    // The menu wipes the stored day, announce flag and escape count before the reads below, which
    // would otherwise still pick up the last run's values.
    if (ActiveScene() == Scenes::Menu) {
        Prefs::DeleteKey(Keys::Day);
        KidEscapeRestore();
    }
    SavedState::ReadGuarded(Keys::Day, Day);
    SavedState::ReadGuarded(Keys::Announce, Announce);
    SavedState::ReadGuarded(Keys::KidEscaped, KidEscaped);
    // An escape stores 0, so the banner stays hidden when the same day is loaded again; any value
    // but 1 hides it.
    if (Announce != 1) {
        if (GameObject* banner = GameObject::FindWithTag(Tags::DayAnnounce))
            banner->SetActive(false);
    }
    if (DayText)
        DayText->SetText("Day " + std::to_string(Day));
}

void DaySwitcher::DaySave() {
    SavedState::SetIntAndSave(Keys::Day, Day);
}

void DaySwitcher::AnnounceSave() {
    SavedState::SetIntAndSave(Keys::Announce, Announce);
}

// Clears only the store: Announce and KidEscaped keep their values in this instance, so a later
// AnnounceSave would write the old flag back.
void DaySwitcher::KidEscapeRestore() {
    Prefs::DeleteKey(Keys::Announce);
    Prefs::DeleteKey(Keys::KidEscaped);
}

void DaySwitcher::DaySwitch() {
    ++Day;
    DaySave();
}

// Each escape is stored at once, so the count survives a scene reload. With kEscapesPerDay at 3,
// going from 2 to 3 on day 4 deletes both keys and stores day 5; this method does not reload the
// scene itself.
void DaySwitcher::KidEscape() {
    Announce = 0;
    AnnounceSave();
    ++KidEscaped;
    SavedState::SetIntAndSave(Keys::KidEscaped, KidEscaped);
    if (KidEscaped >= kEscapesPerDay) {
        KidEscapeRestore();
        DaySwitch();
    }
}

void DaySwitcher::LevelDayRestarter() {
    StartFade(After::Restart);
}

void DaySwitcher::VeryRestartDelayer() {
    StartFade(After::VeryRestart);
}

void DaySwitcher::RestartStage2Delayer() {
    StartFade(After::RestartStage2);
}

void DaySwitcher::StartFade(After after) {
    // An escape and the way out can end a day in the same moment: one fade ends it once.
    if (fading_)
        return;
    fading_ = true;
    StartCoroutine(FadeOut(after));
}

Routine DaySwitcher::FadeOut(After after) {
    co_await WaitSeconds(kFadeDelay);
    if (GameObject* screen = GameObject::FindWithTag(Tags::BlackScreen)) {
        if (auto* animator = screen->GetComponent<Animator>())
            animator->SetTrigger(kFadeTrigger);
    }
    co_await WaitSeconds(kFadeLength);
    // Cleared before the follow-up, because a win screen loads no scene and this instance lives
    // on.
    fading_ = false;
    switch (after) {
        case After::Restart:
            Restart();
            break;
        case After::VeryRestart:
            VeryRestart();
            break;
        case After::RestartStage2:
            RestartStage2();
            break;
    }
}

// Expects Day to be advanced already: DayGoal calls DaySwitch first. Finishing day 7 makes it 8,
// which shows the first win screen; an escape that left Day at 7 plays day 7 again. In a scene
// that is neither episode nothing happens.
void DaySwitcher::Restart() {
    const std::string& scene = ActiveScene();
    if (scene == Scenes::DayEpisode1) {
        if (Day >= kEpisode1End) {
            KidEscapeRestore();
            ShowUnderManager(Paths::Win1);
            ReleasePlayer();
        } else {
            AdThenLoad(scene, false);
        }
    }
    if (scene == Scenes::DayEpisode2) {
        if (Day >= kEpisode2End) {
            ShowUnderManager(Paths::Win2);
            ReleasePlayer();
        } else {
            AdThenLoad(scene, false);
        }
    }
}

// Without PcControls, or without a controller on Player, the on-screen controls are hidden instead
// of the pointer being freed.
void DaySwitcher::ReleasePlayer() {
    if (!Player)
        return;
    auto* controller = Player->GetComponent<FirstPersonController>();
    if (controller && controller->PcControls) {
        controller->LockRotateView = true;
        controller->m_MouseLook.lockCursor = false;
        FreePointer();
    } else if (GameObject* controls = GameObject::Find(Names::Controls)) {
        controls->SetActive(false);
    }
}

void DaySwitcher::VeryRestart() {
    KidEscapeRestore();
    Prefs::DeleteKey(Keys::Day);
    Episode1Start();
}

// kEpisode1End, 8, is also the second episode's first day. It has to be stored before the load,
// since the new scene's DaySwitcher reads its day from the store.
void DaySwitcher::RestartStage2() {
    KidEscapeRestore();
    Day = kEpisode1End;
    DaySave();
    Episode2Start();
}

void DaySwitcher::Episode1Start() {
    AdThenLoad(Scenes::DayEpisode1, true);
}

void DaySwitcher::Episode2Start() {
    AdThenLoad(Scenes::DayEpisode2, true);
}

void DaySwitcher::AdThenLoad(const std::string& scene, bool dropMusic) {
    Log::Warning("Ad here");
    // The walking player holds the pointer: the ad's close button needs it back.
    ReleasePlayer();
    if (dropMusic) {
        if (GameObject* music = GameObject::FindWithTag(Tags::Music))
            Destroy(music);
    }
    // The scene loads once the ad has closed, with the game running again.
    auto load = [scene] {
        // Runs as the ad's callback, or directly when there is no ads controller; the name is
        // captured by copy because this function may have returned by then.
        Time::SetTimeScale(1);
        SceneManager::LoadScene(scene);
    };
    if (AdsController* ads = AdsController::This())
        ads->MY_ShowInterstitial(load);
    else
        load();
}

// DaySwitch stores the new day before the reload, so the loaded scene reads it. Days 2 to 5
// reload; going from 5 to 6 passes the limit, stores day 1 again and shows WinScreen.
Routine DaySwitcher::StartNewDay() {
    co_await WaitSeconds(kNewDayDelay);
    Log::Info("Ads must be here - DaySwitcher");
    DaySwitch();
    if (Day <= kNewDayLimit) {
        SceneManager::LoadScene(ActiveScene());
        co_return;
    }
    Day = 1;
    DaySave();
    SetActiveIfSet(WinScreen, true);
    if (FPSController) {
        if (auto* controller = FPSController->GetComponent<FirstPersonController>()) {
            controller->LockRotateView = true;
            controller->m_MouseLook.lockCursor = false;
            controller->SetEnabled(false);
        }
    }
    FreePointer();
}

}  // namespace bb
