// Bound operations on a press and a release of a pointer on an object (a press sound, a hold).
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/ui/PointerEvents.h"

namespace bb {

/// Beside a raycast-target graphic (or above one). onDown runs when a pointer goes down on the
/// object, onUp when that pointer goes up, wherever it is then. Disabled, it runs neither;
/// beside a widget that is not interactable, onDown does not run.
class PointerTrigger : public Behaviour, public PointerDownHandler, public PointerUpHandler {
    BB_COMPONENT(PointerTrigger, Behaviour)
  public:
    Event onDown;
    Event onUp;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
};

}  // namespace bb
