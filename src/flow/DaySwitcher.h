// The day cycle of the two episode scenes: the day number and the kid's escapes in the store,
// the fade at a day's end, the reload for the next day and the episode win screens.
#pragma once

#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"

namespace bb {

class DaySwitcher : public Behaviour {
    BB_COMPONENT(DaySwitcher, Behaviour)
  public:
    static constexpr int kEpisode1End = 8;   // the first day past episode 1
    static constexpr int kEpisode2End = 13;  // the first day past episode 2
    static constexpr int kEscapesPerDay = 3;

    int Day = 1;
    Ref<Text> DayText;
    Ref<GameObject> WinScreen;      // the win screen of the new-day routine
    Ref<GameObject> FPSController;  // the object tagged "Player", found at start
    Ref<GameObject> Player;         // released when an episode's win screen shows
    int Announce = 1;
    int KidEscaped = 0;
    bool DaySwitched = false;

    void Start() override;

    /// The day is over: the next one is stored.
    void DaySwitch();
    /// The kid got out; the third time in a day moves the day on.
    void KidEscape();
    /// Fades out and ends the day (the next day, or the episode's win screen).
    void LevelDayRestarter();
    /// Fades out and starts the first episode over from day 1.
    void VeryRestartDelayer();
    /// Fades out and opens the second episode at day 8.
    void RestartStage2Delayer();
    /// A five-day cycle of its own: 5 s later the next day, or `WinScreen` after the fifth.
    Routine StartNewDay();
    void StartNewDayRoutine() { StartCoroutine(StartNewDay()); }
    /// Opens the first episode at once (the menu's way in; the menu has already cleared the day).
    void Episode1Start();
    void Episode2Start();

    void DaySave();
    void AnnounceSave();
    void KidEscapeRestore();

  private:
    enum class After { Restart, VeryRestart, RestartStage2 };
    void StartFade(After after);
    Routine FadeOut(After after);
    void Restart();
    void VeryRestart();
    void RestartStage2();
    void ReleasePlayer();
    /// Shows an interstitial, then opens `scene`; an episode's start also drops the day cycle's
    /// own music object.
    void AdThenLoad(const std::string& scene, bool dropMusic);

    bool fading_ = false;
};

}  // namespace bb
