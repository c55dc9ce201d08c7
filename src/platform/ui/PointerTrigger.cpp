// Bound operations on a press and a release of a pointer on an object.
#include "platform/ui/PointerTrigger.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Selectable.h"

namespace bb {

BB_REFLECT(PointerTrigger) {
    r.Field("onDown", &PointerTrigger::onDown);
    r.Field("onUp", &PointerTrigger::onUp);
}

void PointerTrigger::OnPointerDown(const PointerEventData&) {
    // A widget switched off takes no press, so nothing of it should answer one either.
    if (auto* widget = GetComponent<Selectable>(); widget && !widget->IsInteractable())
        return;
    onDown.Invoke();
}

void PointerTrigger::OnPointerUp(const PointerEventData&) {
    onUp.Invoke();
}

}  // namespace bb
