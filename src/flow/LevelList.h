// The menu's level list: a button per numbered level, the won ones to play again, and the
// screen that says every numbered level is done.
#pragma once

#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"

namespace bb {

/// Level N is won once the saved "LevelIndex" is past it; the next level to play is open too,
/// the rest are locked. Its object stays active so the done screen can open on arrival.
class LevelList : public Behaviour {
    BB_COMPONENT(LevelList, Behaviour)
  public:
    Ref<GameObject> Panel;  // the list's panel
    Ref<GameObject> Grid;   // the buttons' parent
    Ref<Text> Caption;
    Ref<GameObject> ButtonTemplate;  // copied once a level
    Ref<GameObject> Done;            // the "numbered levels are done" screen
    Ref<GameObject> Loading;
    int Columns = 5;  // one row a band
    Vec2 Spacing{150, 72};
    Color WonColor{0.36f, 0.55f, 0.2f, 1};
    Color NextColor{0.85f, 0.62f, 0.16f, 1};
    Color LockedColor{0.2f, 0.22f, 0.25f, 1};

    /// Numbered levels in the build list, counted from "GameScene 1" while they follow on.
    static int LevelCount();
    /// The highest level won so far (0 before the first win).
    static int HighestWon();
    static bool AllWon() { return LevelCount() > 0 && HighestWon() >= LevelCount(); }
    /// The next menu to start shows the done screen (the next-level step after the last level),
    /// or the list while a level is left to win.
    static void ShowDoneOnArrival();

    void Start() override;
    void Open();
    void Close();
    void ShowDone();
    void CloseDone();
    void PlayLevel(int number);
    /// The buttons made so far, first level first (the list makes them when it opens).
    const std::vector<Ref<GameObject>>& Buttons() const { return buttons_; }

  private:
    void Fill();
    Routine LoadLevel(int number);
    std::vector<Ref<GameObject>> buttons_;
};

}  // namespace bb
