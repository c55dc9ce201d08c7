// The goal of an episode day: tidy a number of things into the toy chest while the kid stays in;
// once they are in, the house opens and leaving by the exit ends the day. Later days ask more
// and make the kid quicker.
#pragma once

#include <vector>

#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"

namespace bb {

class AICharacterControl;
class DaySwitcher;

class DayGoal : public Behaviour {
    BB_COMPONENT(DayGoal, Behaviour)
  public:
    int FirstDay = 1;  // the episode's first day: entry 0 of the lists below
    // One entry per day of the episode; days past the last entry take the last.
    std::vector<int> Needed;      // things to put in the chest
    std::vector<float> KidSpeed;  // the kid's walking speed
    std::vector<float> ExitMin;   // the kid's wait before a run for it, seconds
    std::vector<float> ExitMax;
    Ref<AICharacterControl> Kid;
    Ref<Text> GoalText;
    Ref<Text> EscapesText;
    Ref<GameObject> Borders;  // taken down once the goal is met
    Ref<GameObject> DoneHint;
    /// Objects that appear only from a day on (`DayObjectsFrom`, same order).
    std::vector<Ref<GameObject>> DayObjects;
    std::vector<int> DayObjectsFrom;

    void Start() override;

    /// A thing has come into the chest, or gone out of it (bound to the chest's trigger).
    void ThingIn();
    void ThingOut();
    /// The player walks out by the exit: ends the day once the goal is met.
    void Leave();
    /// The kid got out: this day is lost, nothing more counts.
    void Stop();

    int InChest() const { return inChest_; }
    int NeededToday() const { return needed_; }
    bool Done() const { return done_; }

  private:
    template <class T>
    T Today(const std::vector<T>& list, T fallback) const;
    void Show();

    Ref<DaySwitcher> days_;
    int dayIndex_ = 0;
    int needed_ = 1;
    int inChest_ = 0;
    bool done_ = false;
    bool stopped_ = false;
};

}  // namespace bb
