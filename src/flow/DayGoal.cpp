// The goal of an episode day: tidy a number of things into the toy chest while the kid stays in;
// once they are in, the house opens and leaving by the exit ends the day.
#include "flow/DayGoal.h"

#include <algorithm>

#include "enemies/AICharacterControl.h"
#include "flow/DaySwitcher.h"
#include "platform/nav/NavMeshAgent.h"

namespace bb {

BB_REFLECT(DayGoal) {
    r.Field("FirstDay", &DayGoal::FirstDay);
    r.Field("Needed", &DayGoal::Needed);
    r.Field("KidSpeed", &DayGoal::KidSpeed);
    r.Field("ExitMin", &DayGoal::ExitMin);
    r.Field("ExitMax", &DayGoal::ExitMax);
    r.Field("Kid", &DayGoal::Kid);
    r.Field("GoalText", &DayGoal::GoalText);
    r.Field("EscapesText", &DayGoal::EscapesText);
    r.Field("Borders", &DayGoal::Borders);
    r.Field("DoneHint", &DayGoal::DoneHint);
    r.Field("DayObjects", &DayGoal::DayObjects);
    r.Field("DayObjectsFrom", &DayGoal::DayObjectsFrom);
    r.Op("ThingIn", &DayGoal::ThingIn);
    r.Op("ThingOut", &DayGoal::ThingOut);
    r.Op("Leave", &DayGoal::Leave);
    r.Op("Stop", &DayGoal::Stop);
}

template <class T>
T DayGoal::Today(const std::vector<T>& list, T fallback) const {
    if (list.empty())
        return fallback;
    return list[static_cast<size_t>(std::min<int>(dayIndex_, static_cast<int>(list.size()) - 1))];
}

void DayGoal::Start() {
    // The day switcher beside this component has read the day from the store by now: it comes
    // first on the object.
    days_ = GetComponent<DaySwitcher>();
    const int day = days_ ? days_->Day : FirstDay;
    dayIndex_ = std::max(0, day - FirstDay);
    needed_ = std::max(1, Today(Needed, 1));
    if (AICharacterControl* kid = Kid.Get()) {
        kid->TimeToExitMin = Today(ExitMin, kid->TimeToExitMin);
        kid->TimeToExitMax = std::max(kid->TimeToExitMin, Today(ExitMax, kid->TimeToExitMax));
        if (NavMeshAgent* agent = kid->agent())
            agent->speed = Today(KidSpeed, agent->speed);
    }
    for (size_t i = 0; i < DayObjects.size(); ++i) {
        const int from = i < DayObjectsFrom.size() ? DayObjectsFrom[i] : FirstDay;
        SetActiveIfSet(DayObjects[i], day >= from);
    }
    Show();
}

void DayGoal::ThingIn() {
    ++inChest_;
    if (!stopped_ && !done_ && inChest_ >= needed_) {
        done_ = true;
        SetActiveIfSet(Borders, false);
        SetActiveIfSet(DoneHint, true);
    }
    Show();
}

void DayGoal::ThingOut() {
    // Once the house is open it stays open: taking a thing out again does not lock it.
    inChest_ = std::max(0, inChest_ - 1);
    Show();
}

void DayGoal::Leave() {
    if (!done_ || stopped_ || !days_)
        return;
    stopped_ = true;
    days_->DaySwitch();
    days_->LevelDayRestarter();
}

void DayGoal::Stop() {
    stopped_ = true;
}

void DayGoal::Show() {
    if (GoalText) {
        GoalText->SetText(done_ ? "All tidy! Leave by the front door."
                                : "Tidy up: " + std::to_string(std::min(inChest_, needed_)) +
                                      " of " + std::to_string(needed_) +
                                      " things in the toy chest. Keep the kid inside!");
    }
    if (EscapesText) {
        const int escaped = days_ ? days_->KidEscaped : 0;
        EscapesText->SetText(escaped > 0
                                 ? "The kid got out " + std::to_string(escaped) + " of " +
                                       std::to_string(DaySwitcher::kEscapesPerDay) + " times today"
                                 : "");
    }
}

}  // namespace bb
