// A push button: a press and release over the same button calls its onClick bindings.
#pragma once

#include "platform/scene/Event.h"
#include "platform/ui/Selectable.h"

namespace bb {

/// Needs a raycast-target graphic on its object or a child to be pressed at all.
class Button : public Selectable, public PointerClickHandler {
    BB_COMPONENT(Button, Selectable)
  public:
    Event onClick;

    void OnPointerClick(const PointerEventData& data) override;
    /// Calls onClick as a click would, if the button is interactable.
    void Click();
};

}  // namespace bb
