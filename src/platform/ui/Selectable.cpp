// Press tracking and tint of interactive widgets.
#include "platform/ui/Selectable.h"

namespace bb {

// Derives a widget's look from its flags: the pointer handlers record which pointer holds it,
// CurrentState ranks the flags, and TintColor turns the winning state into a colour.
BB_REFLECT(Selectable) {
    r.Field("interactable", &Selectable::interactable);
    r.Field("normalColor", &Selectable::normalColor);
    r.Field("highlightedColor", &Selectable::highlightedColor);
    r.Field("pressedColor", &Selectable::pressedColor);
    r.Field("disabledColor", &Selectable::disabledColor);
}

Selectable::State Selectable::CurrentState() const {
    if (!interactable)
        return State::Disabled;
    if (IsPressed())
        return State::Pressed;
    // Reached only when neither disabled nor pressed, so hover and focus never hide a press.
    return hovered_ || focused_ ? State::Highlighted : State::Normal;
}

Color Selectable::TintColor() const {
    switch (CurrentState()) {
        case State::Pressed:
            return pressedColor;
        case State::Highlighted:
            return highlightedColor;
        case State::Disabled:
            return disabledColor;
        default:
            return normalColor;
    }
}

// The first pointer keeps the widget: while touch 0 holds it, touch 1's press is ignored, and so
// is its release.
void Selectable::OnPointerDown(const PointerEventData& data) {
    if (IsInteractable() && !IsPressed())
        pressedBy_ = data.pointerId;
}

void Selectable::OnPointerUp(const PointerEventData& data) {
    if (data.pointerId == pressedBy_)
        pressedBy_ = kNone;
}

}  // namespace bb
