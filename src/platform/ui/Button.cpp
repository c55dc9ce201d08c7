// Button clicks.
#include "platform/ui/Button.h"

namespace bb {

// Turns a pointer click or a direct call to Click into onClick, provided the button is
// interactable.
BB_REFLECT(Button) {
    r.Field("onClick", &Button::onClick);
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

void Button::Click() {
    if (IsInteractable())
        onClick.Invoke();
}

}  // namespace bb
