// Toggle state and its checkmark.
#include "platform/ui/Toggle.h"

#include "platform/scene/GameObject.h"

namespace bb {

// Flips isOn on a click while interactable and shows the checkmark to match; Start does the latter
// without raising onValueChanged.
BB_REFLECT(Toggle) {
    r.Field("isOn", &Toggle::isOn);
    r.Field("graphic", &Toggle::graphic);
    r.Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn)
        return;
    isOn = on;
    // Comes before the event, so listeners see the new state and checkmark together.
    ShowGraphic();
    onValueChanged.Invoke();
}

void Toggle::Start() {
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable())
        SetIsOn(!isOn);
}

void Toggle::ShowGraphic() {
    if (GameObject* g = graphic.Get())
        g->SetActive(isOn);
}

}  // namespace bb
