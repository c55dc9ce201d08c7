// Builds the level buttons from the build list and the saved progress, and opens a level.
#include "flow/LevelList.h"

#include <algorithm>

#include "flow/SavedKeys.h"
#include "flow/SavedState.h"
#include "flow/SceneVocabulary.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIRect.h"

namespace bb {

// Two numbers, the run of level scenes in the build and the saved next-level index, become a grid
// of won, open and locked buttons. Open refills the grid before it shows the panel, so colours and
// locks follow the save at that moment. A button's click comes back through PlayLevel, which
// checks the number again and leaves the scene change to a routine. The arrival flag sits at file
// scope because it has to outlast the change from the level that sets it to the menu whose Start
// consumes it.
BB_REFLECT(LevelList) {
    r.Field("Panel", &LevelList::Panel);
    r.Field("Grid", &LevelList::Grid);
    r.Field("Caption", &LevelList::Caption);
    r.Field("ButtonTemplate", &LevelList::ButtonTemplate);
    r.Field("Done", &LevelList::Done);
    r.Field("Loading", &LevelList::Loading);
    r.Field("Columns", &LevelList::Columns);
    r.Field("Spacing", &LevelList::Spacing);
    r.Field("WonColor", &LevelList::WonColor);
    r.Field("NextColor", &LevelList::NextColor);
    r.Field("LockedColor", &LevelList::LockedColor);
    r.Op("Open", &LevelList::Open);
    r.Op("Close", &LevelList::Close);
    r.Op("ShowDone", &LevelList::ShowDone);
    r.Op("CloseDone", &LevelList::CloseDone);
    r.Op("PlayLevel", &LevelList::PlayLevel);
}

namespace {
// Set by the next-level step of the last level; the menu it loads shows the done screen once.
bool g_doneOnArrival = false;
}  // namespace

// Probes names from level 1 up and stops at the first one missing, so with scenes 1, 2 and 4 the
// count is 2.
int LevelList::LevelCount() {
    int count = 0;
    while (Engine::Current().BuildIndexOf(Scenes::LevelScene(count + 1)) >= 0)
        ++count;
    return count;
}

int LevelList::HighestWon() {
    // The save holds the next level to play, one past the last win: 4 gives 3. Without the key
    // this 1 stands and the result is 0.
    int next = 1;
    SavedState::ReadGuarded(Keys::LevelIndex, next);
    return std::max(0, next - 1);
}

void LevelList::ShowDoneOnArrival() {
    g_doneOnArrival = true;
}

void LevelList::Start() {
    if (g_doneOnArrival) {
        // Cleared before anything opens, so a later start of the menu does not repeat it.
        g_doneOnArrival = false;
        // The last level skipped from its pause panel is not won: the list shows what is left.
        if (AllWon())
            ShowDone();
        else
            Open();
    }
}

void LevelList::Open() {
    Fill();
    if (Caption)
        Caption->SetText(AllWon() ? "EVERY LEVEL IS WON: PICK ONE TO PLAY AGAIN"
                                  : "WON LEVELS CAN BE PLAYED AGAIN");
    SetActiveIfSet(Done, false);
    SetActiveIfSet(Panel, true);
}

void LevelList::Close() {
    SetActiveIfSet(Panel, false);
}

void LevelList::ShowDone() {
    SetActiveIfSet(Done, true);
}

void LevelList::CloseDone() {
    SetActiveIfSet(Done, false);
}

void LevelList::Fill() {
    if (!Grid || !ButtonTemplate)
        return;
    const int count = LevelCount();
    const int won = HighestWon();
    const int columns = std::max(1, Columns);
    // Rounds up: 12 levels in 5 columns give (12 + 4) / 5 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    for (int n = 1; n <= count; ++n) {
        // A button is made once and kept; later fills only restyle it. Index n - 1 belongs to
        // level n.
        if (static_cast<int>(buttons_.size()) < n) {
            GameObject* copy = Instantiate(*ButtonTemplate, &Grid->GetTransform());
            copy->SetName("Level " + std::to_string(n));
            copy->SetActive(true);
            // The listener tests this Ref, so a click after the list is gone does nothing.
            Ref<LevelList> self(this);
            if (auto* button = copy->GetComponent<Button>()) {
                button->onClick.AddListener([self, n] {
                    if (self)
                        self->PlayLevel(n);
                });
            }
            buttons_.emplace_back(copy);
        }
        GameObject& entry = *buttons_[static_cast<size_t>(n - 1)];
        const int row = (n - 1) / columns;
        const int column = (n - 1) % columns;
        if (auto* rect = entry.GetComponent<UIRect>()) {
            // Centred on the anchor: 5 columns at a spacing of 150 land at x = -300, -150, 0, 150
            // and 300, and the first of 3 rows at 72 lands at y = 72.
            rect->SetAnchoredPosition({(column - (columns - 1) / 2.0f) * Spacing.x,
                                       ((rows - 1) / 2.0f - row) * Spacing.y});
        }
        const bool open = n <= won + 1;
        if (auto* image = entry.GetComponent<Image>())
            image->color = n <= won ? WonColor : open ? NextColor : LockedColor;
        if (auto* button = entry.GetComponent<Button>())
            button->interactable = open;
        if (Transform* label = entry.GetTransform().Find("Label")) {
            if (auto* text = label->GetGameObject().GetComponent<Text>()) {
                text->SetText(std::to_string(n));
                text->color = open ? Color{1, 1, 1, 1} : Color{0.55f, 0.58f, 0.62f, 1};
            }
        }
        if (Transform* lock = entry.GetTransform().Find("Lock"))
            lock->GetGameObject().SetActive(!open);
    }
}

void LevelList::PlayLevel(int number) {
    // With every level won, HighestWon() + 1 names no scene, so the count bounds it too.
    if (number < 1 || number > std::min(LevelCount(), HighestWon() + 1))
        return;
    SetActiveIfSet(Loading, true);
    StartCoroutine(LoadLevel(number));
}

Routine LevelList::LoadLevel(int number) {
    // Real seconds pass even at time scale 0; the scale is then reset so the level does not start
    // frozen.
    co_await WaitRealSeconds(0.5f);
    Time::SetTimeScale(1);
    SceneManager::LoadScene(Scenes::LevelScene(number));
}

}  // namespace bb
