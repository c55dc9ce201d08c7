// Settings screen rows: show a setting, change it at once, rebind a key.
#include "flow/SettingRow.h"

#include <cmath>
#include <cstdio>

#include "flow/SceneVocabulary.h"
#include "platform/app/LiveSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace bb {

// Ties one row of controls to the setting named by Key, as a slider, a toggle, a choice button or
// a key binding. A control's listener writes through LiveSettings and Refresh then reads the value
// back, so the row shows what was stored. Update refreshes an idle row each frame, which also
// picks up changes made elsewhere. Rebinding runs over several frames: a click starts a capture,
// Update reads input until something ends it, and the shared `rebinding` flag is lowered a little
// later.
BB_REFLECT(SettingRow) {
    r.Field("Key", &SettingRow::Key);
    r.Field("Display", &SettingRow::Display);
    r.Field("Step", &SettingRow::Step);
    r.Field("Choices", &SettingRow::Choices);
    r.Field("Value", &SettingRow::Value);
    r.Field("SliderControl", &SettingRow::SliderControl);
    r.Field("ToggleControl", &SettingRow::ToggleControl);
    r.Field("ButtonControl", &SettingRow::ButtonControl);
    r.Field("Preview", &SettingRow::Preview);
}

namespace {
constexpr const char* kKeyPrefix = "keys.";
constexpr double kPreviewGap = 0.12;   // real seconds between preview sounds while dragging
constexpr double kMusicPreview = 1.5;  // a music preview stops this long after the last change
const Color kConflictColor{1.0f, 0.55f, 0.35f, 1};
const Color kValueColor{1.0f, 0.886f, 0.478f, 1};
const Color kFixedColor{0.6f, 0.63f, 0.67f, 1};  // a stick or nothing: not a pad button to change

// Gives numbers and switches one float form; a text value comes out as 0.
float AsFloat(const SettingValue& v) {
    if (const auto* d = std::get_if<double>(&v))
        return float(*d);
    if (const auto* i = std::get_if<std::int32_t>(&v))
        return float(*i);
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? 1.0f : 0.0f;
    return 0;
}
}  // namespace

// As "percent" 0.456 reads "46%", and as "fps" 0 reads "Off". A display name not listed here falls
// to the last two branches, where 2.00001 reads "2" and 2.5 reads "2.50".
std::string SettingRow::Shown(float value, const std::string& display) {
    char text[32];
    if (display == "percent") {
        std::snprintf(text, sizeof text, "%d%%", int(std::lround(value * 100)));
    } else if (display == "degrees") {
        std::snprintf(text, sizeof text, "%d\u00b0", int(std::lround(value)));
    } else if (display == "factor") {
        std::snprintf(text, sizeof text, "%d%%", int(std::lround(value * 100)));
    } else if (display == "fps") {
        if (value <= 0)
            return "Off";
        std::snprintf(text, sizeof text, "%d fps", int(std::lround(value)));
    } else if (std::fabs(value - std::round(value)) < 1e-4f) {
        std::snprintf(text, sizeof text, "%d", int(std::lround(value)));
    } else {
        std::snprintf(text, sizeof text, "%.2f", value);
    }
    return text;
}

bool SettingRow::Declared() const {
    return FindSetting(Key) != nullptr;
}

bool SettingRow::IsKeyRow() const {
    // A search from the end limited to position 0 can match only at the start, so this is a prefix
    // test.
    return Key.rfind(kKeyPrefix, 0) == 0;
}

// Cuts the prefix off by length without checking it, so call this only for a key row; substr
// throws on a Key shorter than the prefix. Action::Count means that no action has the name.
Action SettingRow::BoundAction() const {
    const std::string name = Key.substr(std::string(kKeyPrefix).size());
    for (const ActionInfo& info : Actions()) {
        if (name == info.name)
            return info.action;
    }
    return Action::Count;
}

// "keys.jump" becomes "pad.jump". An empty result means the pad control has no setting and cannot
// be changed, and Clicked then starts no pad capture.
std::string SettingRow::PadKey() const {
    const std::string key = "pad." + Key.substr(std::string(kKeyPrefix).size());
    return IsKeyRow() && FindSetting(key) ? key : std::string();
}

std::string SettingRow::PadShown(Color& color) const {
    if (capturing_)
        return "Press a button";
    const std::string key = PadKey();
    const Action action = BoundAction();
    if (key.empty() || action == Action::Count) {
        // No button to rebind: the row names the stick that serves the action, or shows a dash.
        color = kFixedColor;
        const std::string stick = action == Action::Count ? "" : PadStickLabel(action);
        return stick.empty() ? "-" : stick;
    }
    const PadBinding b = ParsePadBinding(Settings::Current().GetText(key));
    // Without a conflict `color` keeps what the caller put in it.
    if (!InputSystem::Get().bindings.PadConflicts(action, b).empty())
        color = kConflictColor;
    return PadBindingLabel(b);
}

void SettingRow::Awake() {
    // A setting another part of the game has not brought yet has no row.
    if (!Declared()) {
        // Returns before any listener is added, so a row without a setting stays inert.
        GetGameObject().SetActive(false);
        return;
    }
    if (SliderControl)
        SliderControl->onValueChanged.AddListener([this] { SliderMoved(); });
    if (ToggleControl)
        ToggleControl->onValueChanged.AddListener([this] { Toggled(); });
    if (ButtonControl)
        ButtonControl->onClick.AddListener([this] { Clicked(); });
}

void SettingRow::Refresh() {
    const SettingDecl* decl = FindSetting(Key);
    if (!decl)
        return;
    const SettingValue* value = Settings::Current().ValueOf(Key);
    if (!value)
        return;
    // Setting a control from here can fire its listener. While this is true SliderMoved and
    // Toggled return at once, so a redraw is not written back as the player's change.
    refreshing_ = true;
    std::string shown;
    Color color = kValueColor;
    // A running capture picks the prompt by its own kind, not by the device in use, so a key
    // capture goes on asking for a key after the pad is touched.
    if (IsKeyRow() && (padCapture_ || (!capturing_ && Input::PadInUse()))) {
        shown = PadShown(color);
    } else if (IsKeyRow()) {
        const Action action = BoundAction();
        // The setting behind a key row has to hold text, or std::get throws. Text that does not
        // parse as a binding shows as a dash.
        const std::optional<Binding> b = ParseBinding(std::get<std::string>(*value));
        shown = capturing_ ? "Press a key" : b ? BindingLabel(*b) : "-";
        if (!capturing_ && b && action != Action::Count &&
            !InputSystem::Get().bindings.Conflicts(action, *b).empty())
            color = kConflictColor;
    } else if (decl->kind == SettingKind::Bool) {
        const bool on = std::get<bool>(*value);
        if (ToggleControl && ToggleControl->IsOn() != on)
            ToggleControl->SetIsOn(on);
        shown = on ? "On" : "Off";
    } else {
        const float number = AsFloat(*value);
        if (SliderControl) {
            // The limits go in before the value, so the slider judges it by this setting's own
            // range.
            SliderControl->minValue = float(decl->min);
            SliderControl->maxValue = float(decl->max);
            SliderControl->wholeNumbers = decl->kind == SettingKind::Int;
            if (SliderControl->Value() != number)
                SliderControl->SetValueWithoutNotify(number);
        }
        shown = Shown(number, Display);
        if (!Choices.empty())
            shown = "<  " + shown + "  >";  // a press steps to the next choice
    }
    if (Value) {
        Value->SetText(shown);
        Value->color = color;
    }
    refreshing_ = false;
}

void SettingRow::SliderMoved() {
    if (refreshing_ || !SliderControl)
        return;
    const SettingDecl* decl = FindSetting(Key);
    if (!decl)
        return;
    const float v = SliderControl->Value();
    if (decl->kind == SettingKind::Int) {
        LiveSettings::Set(Key, std::int32_t(std::lround(v)));
    } else {
        // Snaps to a whole number of steps per unit: a Step of 0.05 gives 20, so 0.43 becomes
        // round(8.6) / 20 = 0.45. With no Step the value snaps to hundredths.
        const double perUnit = Step > 0 ? std::round(1.0 / Step) : 100.0;
        LiveSettings::Set(Key, std::round(double(v) * perUnit) / perUnit);
    }
    PlayPreview();
    Refresh();
}

void SettingRow::Toggled() {
    if (refreshing_ || !ToggleControl)
        return;
    LiveSettings::Set(Key, ToggleControl->IsOn());
    PlayPreview();
    Refresh();
}

void SettingRow::Clicked() {
    if (IsKeyRow()) {
        // The press that ended a capture on this button also arrives as a click; one is swallowed
        // here, or it would start the next capture.
        if (ignoreClick_)
            ignoreClick_ = false;
        else if (!capturing_ && !Input::PadInUse())
            StartCapture(false);
        else if (!capturing_ && !PadKey().empty())
            StartCapture(true);
        return;
    }
    const SettingDecl* decl = FindSetting(Key);
    if (!decl || Choices.empty())
        return;
    // The next choice after the current value; a value between choices goes to the next above.
    const float now = AsFloat(*Settings::Current().ValueOf(Key));
    std::size_t next = 0;
    for (std::size_t i = 0; i < Choices.size(); ++i) {
        // Stored values have been rounded as doubles, so an exact float comparison could miss the
        // current choice.
        if (std::fabs(Choices[i] - now) < 1e-4f) {
            // Wraps at the end: with 30, 60 and 120 and a current 120, (2 + 1) % 3 returns to 30.
            next = (i + 1) % Choices.size();
            break;
        }
    }
    const float choice = Choices[next];
    if (decl->kind == SettingKind::Int)
        LiveSettings::Set(Key, std::int32_t(std::lround(choice)));
    else
        LiveSettings::Set(Key, std::round(double(choice) * 100.0) / 100.0);
    PlayPreview();
    Refresh();
}

// Input frames, not engine frames: the click that starts a capture is handled while the input of
// its frame is read, and that input (the click's own press) must not end it.
void SettingRow::StartCapture(bool pad) {
    capturing_ = true;
    padCapture_ = pad;
    captureStamp_ = InputSystem::Get().Stamp();
    InputSystem::Get().rebinding = true;
    Refresh();
}

// Leaves `rebinding` and captureStamp_ as they are, for Update to clear later or OnDisable if the
// row is hidden first. The capture flags fall before Refresh, so the row shows the binding and not
// the prompt.
void SettingRow::EndCapture() {
    capturing_ = false;
    padCapture_ = false;
    Refresh();
}

void SettingRow::Bind(const Binding& binding) {
    LiveSettings::Set(Key, BindingName(binding));
    EndCapture();
}

void SettingRow::Update() {
    InputSystem& input = InputSystem::Get();
    if (!capturing_) {
        // Cleared a frame after the capture, so the key that ended it does nothing else (Escape
        // closing the screen) in the frame it was pressed.
        if (input.rebinding && captureStamp_ != 0 && input.Stamp() > captureStamp_ + 1) {
            // A capture that ended at stamp 100 keeps the flag through 101 and lowers it at 102. A
            // non-zero captureStamp_ marks the row that raised it, so the other idle rows leave it
            // alone.
            input.rebinding = false;
            captureStamp_ = 0;
        }
        Refresh();
        // Unscaled time lets the preview run out while the game is paused.
        if (Preview && Preview->isMusic && Preview->IsPlaying() &&
            Time::UnscaledSeconds() - lastPreview_ > kMusicPreview)
            Preview->Stop();
        return;
    }
    // An engine frame can come without new input; going on would read the same press twice.
    if (input.Stamp() <= captureStamp_)
        return;
    captureStamp_ = input.Stamp();
    const KeyCode key = input.KeyDownThisFrame();
    if (padCapture_) {
        // Button 0 is a valid button, so only a negative number means that none was pressed.
        if (const int pressed = input.PadDownThisFrame(); pressed >= 0) {
            LiveSettings::Set(PadKey(), PadBindingName(PadBinding{pressed}));
            EndCapture();
            return;
        }
        // A key, a click or a finger leaves the button as it was.
        const bool click = Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1) ||
                           Input::GetMouseButtonDown(2) || Input::TouchCount() > 0;
        if (key != KeyCode::None || click) {
            // Must be known before the click arrives: a left press on this row's button cancels
            // the capture and would then open another.
            ignoreClick_ = Input::GetMouseButtonDown(0) && PressOnOwnButton();
            EndCapture();
        }
        return;
    }
    // Tested before the general key case, which would bind it. Only the row for Pause can take
    // Escape as its key.
    if (key == KeyCode::Escape && BoundAction() != Action::Pause) {
        EndCapture();  // Escape leaves the key as it was
        return;
    }
    if (key != KeyCode::None) {
        Bind(Binding::Key(key));
        return;
    }
    // Button 0 is left to the code below because it also presses the screen's own buttons.
    for (int button = 1; button <= 2; ++button) {
        if (Input::GetMouseButtonDown(button)) {
            Bind(Binding::Mouse(button));
            return;
        }
    }
    // The left button binds only on this row's own button: a click elsewhere (another tab, a
    // finger) leaves the key as it was.
    if (Input::GetMouseButtonDown(0) || Input::TouchCount() > 0) {
        const bool own = PressOnOwnButton();
        // Set for a finger as well: a touch on this button binds nothing, but its click still has
        // to be swallowed.
        ignoreClick_ = own;
        if (Input::GetMouseButtonDown(0) && own)
            Bind(Binding::Mouse(0));
        else
            EndCapture();
    }
}

// Asks which object would receive a press at the pointer; a row without a button gets false.
bool SettingRow::PressOnOwnButton() const {
    const GameObject* hit = EventSystem::Current().PressReceiver(Input::MousePosition());
    return ButtonControl && hit == &ButtonControl->GetGameObject();
}

void SettingRow::OnDisable() {
    // A hidden row gets no further Update to lower the shared flag, so it is lowered here. The
    // stamp covers the short time between the end of a capture and its clean-up.
    if (capturing_ || captureStamp_ != 0) {
        capturing_ = false;
        padCapture_ = false;
        captureStamp_ = 0;
        if (Engine::HasCurrent())
            InputSystem::Get().rebinding = false;
    }
}

void SettingRow::PlayPreview() {
    if (!Preview)
        return;
    const double now = Time::UnscaledSeconds();
    // A negative lastPreview_ counts as nothing played yet. Music skips the gap, so each change
    // renews the time below and puts off the stop in Update.
    if (lastPreview_ >= 0 && now - lastPreview_ < kPreviewGap && !Preview->isMusic)
        return;
    lastPreview_ = now;
    if (Preview->isMusic) {
        // Only the menu is silent; elsewhere the level's own music answers the slider.
        if (SceneManager::GetActiveScene().name == Scenes::Menu && !Preview->IsPlaying())
            Preview->Play();
    } else {
        // One-shots may overlap, so the gap above is what keeps a dragged slider from piling them
        // up.
        Preview->PlayOneShot(Preview->clip);
    }
}

}  // namespace bb
