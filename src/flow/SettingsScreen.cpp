// Tabs, layout, reset and closing of the settings screen.
#include "flow/SettingsScreen.h"

#include <algorithm>
#include <cmath>

#include "flow/GameManager.h"
#include "flow/SceneVocabulary.h"
#include "flow/SettingRow.h"
#include "platform/app/Application.h"
#include "platform/app/LiveSettings.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIRect.h"

namespace bb {

// Runs a tabbed settings panel: one page is active at a time, and its rows are placed by code to
// suit the space available. Tab is the shared state; ShowTab corrects it, and Update, ResetTab and
// ColourTabs then work from it. Update sizes the window first, then lays out the open page, then
// refreshes the note under the key rows. Choosing a tab runs the same Update at once, so a page
// appears already arranged. Resetting gathers the setting names from the open page's rows and
// hands them over in a single call.
BB_REFLECT(SettingsScreen) {
    r.Field("Window", &SettingsScreen::Window);
    r.Field("MaxSize", &SettingsScreen::MaxSize);
    r.Field("Margin", &SettingsScreen::Margin);
    r.Field("Tabs", &SettingsScreen::Tabs);
    r.Field("Pages", &SettingsScreen::Pages);
    r.Field("KeyboardTab", &SettingsScreen::KeyboardTab);
    r.Field("TabColor", &SettingsScreen::TabColor);
    r.Field("SelectedTabColor", &SettingsScreen::SelectedTabColor);
    r.Field("MinRowHeight", &SettingsScreen::MinRowHeight);
    r.Field("MaxRowHeight", &SettingsScreen::MaxRowHeight);
    r.Field("TouchRowShare", &SettingsScreen::TouchRowShare);
    r.Field("Warning", &SettingsScreen::Warning);
    r.Field("WarningColor", &SettingsScreen::WarningColor);
    r.Field("NoteColor", &SettingsScreen::NoteColor);
    r.Field("LookSlider", &SettingsScreen::LookSlider);
    r.Field("LookDefault", &SettingsScreen::LookDefault);
    r.Field("Tab", &SettingsScreen::Tab);
    r.Op("ShowTab", &SettingsScreen::ShowTab);
    r.Op("ResetTab", &SettingsScreen::ResetTab);
    r.Op("Close", &SettingsScreen::Close);
}

namespace {
// Looked up anew on each call, and null when no object carries the tag, so callers must check.
GameManager* Manager() {
    GameObject* hub = GameObject::FindWithTag(Tags::GameManager);
    return hub ? hub->GetComponent<GameManager>() : nullptr;
}

bool Offered(int tab, int keyboardTab) {
    return tab != keyboardTab || !Application::TouchControls();
}
}  // namespace

// The action with the lower number is named first. Three actions on one key give three entries,
// one per pair.
std::string SettingsScreen::ConflictText() {
    const KeyBindings& bindings = InputSystem::Get().bindings;
    const bool pad = Input::PadInUse();
    std::string text;
    for (const ActionInfo& a : Actions()) {
        const std::vector<Action> others =
            pad ? bindings.PadConflicts(a.action, bindings.PadOf(a.action))
                : bindings.Conflicts(a.action, bindings.Of(a.action));
        for (Action b : others) {
            if (int(b) < int(a.action))
                continue;  // each pair once
            if (!text.empty())
                text += "   ";
            text += (pad ? PadBindingLabel(bindings.PadOf(a.action))
                         : BindingLabel(bindings.Of(a.action))) +
                    " is " + a.label + " and " + InfoOf(b).label;
        }
    }
    return text;
}

// Conflicts take precedence over the gamepad hints, and warning is set on each path, whatever the
// caller passed in.
std::string SettingsScreen::KeysNote(bool& warning) {
    std::string text = ConflictText();
    warning = !text.empty();
    if (warning)
        return text;
    if (Input::PadInUse())
        return "Gamepad buttons: A on a row, then press the new button";
    if (Gamepad::Connected())
        return "Press a gamepad button to see and change the pad's buttons";
    return "";
}

void SettingsScreen::Awake() {
    // An empty tab slot is skipped but still uses up its index, which keeps later buttons matched
    // to their pages.
    for (std::size_t i = 0; i < Tabs.size(); ++i) {
        Button* button = Tabs[i] ? Tabs[i]->GetComponent<Button>() : nullptr;
        if (button)
            button->onClick.AddListener([this, i] { ShowTab(int(i)); });
    }
    if (LookSlider) {
        LookSlider->onValueChanged.AddListener([] {
            if (GameManager* gm = Manager())
                gm->SensChanged();
        });
    }
}

// Reopening returns to the tab last shown, passing it through the checks in ShowTab again.
void SettingsScreen::OnEnable() {
    ShowTab(Tab);
}

void SettingsScreen::ShowTab(int index) {
    if (Pages.empty())
        return;
    // With four pages, -1 becomes 0 and 9 becomes 3.
    index = std::clamp(index, 0, int(Pages.size()) - 1);
    if (!Offered(index, KeyboardTab))
        index = 0;
    Tab = index;
    for (std::size_t i = 0; i < Pages.size(); ++i)
        SetActiveIfSet(Pages[i], int(i) == Tab);
    for (std::size_t i = 0; i < Tabs.size(); ++i)
        SetActiveIfSet(Tabs[i], Offered(int(i), KeyboardTab));
    ColourTabs();
    Update();
}

void SettingsScreen::ColourTabs() {
    for (std::size_t i = 0; i < Tabs.size(); ++i) {
        if (!Tabs[i])
            continue;
        if (Image* image = Tabs[i]->GetComponent<Image>())
            image->color = int(i) == Tab ? SelectedTabColor : TabColor;
    }
}

void SettingsScreen::ResetTab() {
    if (Tab < 0 || Tab >= int(Pages.size()) || !Pages[size_t(Tab)])
        return;
    std::vector<std::string> keys;
    // Direct children alone are examined. A key row can add two names, its own and its pad
    // counterpart, so both bindings are reset whichever device is in use.
    for (Transform* child : Pages[size_t(Tab)]->GetTransform().Children()) {
        auto* row = child->GetGameObject().GetComponent<SettingRow>();
        if (row && row->Declared())
            keys.push_back(row->Key);
        if (row && !row->PadKey().empty())
            keys.push_back(row->PadKey());
        // The look slider has no settings key to collect, so it is set directly, and only when it
        // sits inside this page.
        if (LookSlider && LookSlider->GetTransform().IsChildOf(*child))
            LookSlider->SetValue(LookDefault);
    }
    LiveSettings::Reset(keys);
}

void SettingsScreen::Close() {
    if (GameManager* gm = Manager()) {
        gm->SettingsOff();
    } else {
        GetGameObject().SetActive(false);
    }
}

void SettingsScreen::Update() {
    Fit();
    // Tab is an exposed field and may hold an index that ShowTab has not corrected.
    if (Tab >= 0 && Tab < int(Pages.size()) && Pages[size_t(Tab)])
        LayOut(*Pages[size_t(Tab)]);
    if (Warning) {
        bool warning = false;
        Warning->SetText(Tab == KeyboardTab ? KeysNote(warning) : "");
        Warning->color = warning ? WarningColor : NoteColor;
    }
}

void SettingsScreen::Fit() {
    if (!Window)
        return;
    const UIRect* screen = GetComponent<UIRect>();
    const Vec2 room = screen ? screen->Size() : MaxSize;
    // A 1000 by 700 screen with margin 12 gives 976 by 640: the width is limited by the screen,
    // the height by MaxSize.
    Window->SetSize(
        Vec2(std::min(MaxSize.x, room.x - 2 * Margin), std::min(MaxSize.y, room.y - 2 * Margin)));
}

void SettingsScreen::LayOut(GameObject& page) {
    const UIRect* area = page.GetComponent<UIRect>();
    if (!area)
        return;
    std::vector<UIRect*> rows;
    GameObject* empty = nullptr;
    for (Transform* child : page.GetTransform().Children()) {
        GameObject& object = child->GetGameObject();
        if (object.Name() == "Empty") {
            empty = &object;
            continue;
        }
        auto* rect = object.GetComponent<UIRect>();
        const auto* row = object.GetComponent<SettingRow>();
        // A setting row counts by its declaration, not by whether it has hidden itself yet; other
        // objects count while active.
        if (rect && (row ? row->Declared() : object.ActiveSelf()))
            rows.push_back(rect);
    }
    if (empty)
        empty->SetActive(rows.empty());
    if (rows.empty())
        return;
    const float height = area->Size().y;
    float least = MinRowHeight;
    // The share is taken in pixels, then divided by the scale to reach canvas units: 0.11 of 1080
    // is 118.8, or 79.2 at scale 1.5, which replaces a minimum of 60.
    if (Application::TouchControls())
        least = std::max(least, TouchRowShare * float(Screen::Height()) / area->ScaleFactor());
    // At least 1, so a very low page still gets a layout. Height 500 with a minimum of 60 fits 8
    // rows; ten rows therefore take two columns of five.
    const int fit = std::max(1, int(std::floor(height / least)));
    const int columns = int(rows.size()) > fit ? 2 : 1;
    const int perColumn = int(std::ceil(float(rows.size()) / float(columns)));
    // There is no third column, so rows may shrink below the minimum: twenty rows at height 500
    // get 50 each. Few rows stop growing at MaxRowHeight.
    const float rowHeight = std::min(MaxRowHeight, height / float(perColumn));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int column = int(i) / perColumn;
        const int line = int(i) % perColumn;
        UIRect& r = *rows[i];
        r.anchorMin = Vec2(float(column) / float(columns), 1);
        r.anchorMax = Vec2(float(column + 1) / float(columns), 1);
        r.pivot = Vec2(0.5f, 1);
        r.anchoredPosition = Vec2(0, -rowHeight * float(line));
        // The width is relative to the column, so -16 leaves a gap between two columns; the 6
        // taken from the height separates the lines.
        r.sizeDelta = Vec2(columns > 1 ? -16 : 0, rowHeight - 6);
    }
}

}  // namespace bb
