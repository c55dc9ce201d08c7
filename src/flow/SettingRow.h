// One line of the settings screen: a caption and the control that changes one setting at once.
#pragma once

#include <string>
#include <vector>

#include "platform/input/KeyBindings.h"
#include "platform/scene/Engine.h"

namespace bb {

class AudioSource;
class Button;
class Slider;
class Text;
class Toggle;

/// The control decides the kind of row: a slider for a number, a toggle for a switch, a button
/// that steps through `Choices`, or, for a "keys.*" setting, a button that waits for the next
/// key or mouse button. While the player uses a gamepad a key row shows and changes the action's
/// pad button ("pad.*") instead. A row whose setting is not declared hides itself.
class SettingRow : public Behaviour {
    BB_COMPONENT(SettingRow, Behaviour)
  public:
    std::string Key;
    /// How the value reads: "percent" (0.7: 70%), "degrees", "factor" (1.1x), "fps" (0: Off),
    /// anything else the plain number.
    std::string Display;
    /// Slider values are rounded to this step, so the file keeps 0.7 and not 0.6983.
    float Step = 0.01f;
    std::vector<float> Choices;
    Ref<Text> Value;
    Ref<Slider> SliderControl;
    Ref<Toggle> ToggleControl;
    Ref<Button> ButtonControl;
    /// Played as the value changes, so a volume is heard as it is set.
    Ref<AudioSource> Preview;

    bool Declared() const;
    bool IsKeyRow() const;
    /// The action of a key row.
    Action BoundAction() const;
    /// "pad.<action>" of a key row, or "" when the action has no pad button.
    std::string PadKey() const;
    bool Capturing() const { return capturing_; }
    /// Shows the current value on the control without changing anything.
    void Refresh();

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    /// Text of a value as the row shows it.
    static std::string Shown(float value, const std::string& display);

  private:
    void SliderMoved();
    void Toggled();
    void Clicked();
    void StartCapture(bool pad);
    void EndCapture();
    void Bind(const Binding& binding);
    void PlayPreview();
    bool PressOnOwnButton() const;
    std::string PadShown(Color& color) const;

    bool capturing_ = false;
    bool padCapture_ = false;  // waiting for a pad button, not a key
    bool refreshing_ = false;
    bool ignoreClick_ = false;   // the left press that was bound ends in a click on this row
    uint64_t captureStamp_ = 0;  // the input frame the capture started or ended in
    double lastPreview_ = -1;
};

}  // namespace bb
