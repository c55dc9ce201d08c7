// An on/off switch: each click flips isOn; `graphic` (a checkmark object) is shown while on.
#pragma once

#include "platform/scene/Event.h"
#include "platform/ui/Selectable.h"

namespace bb {

class Toggle : public Selectable, public PointerClickHandler {
    BB_COMPONENT(Toggle, Selectable)
  public:
    bool isOn = false;
    Ref<GameObject> graphic;
    Event onValueChanged;

    bool IsOn() const { return isOn; }
    /// Calls onValueChanged when the state changes.
    void SetIsOn(bool on);

    /// Brings the checkmark in line with isOn before the first frame.
    void Start() override;
    void OnPointerClick(const PointerEventData& data) override;

  private:
    void ShowGraphic();
};

}  // namespace bb
