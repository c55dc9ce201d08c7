// Scene triggers: bound operations on entry and exit.
#include "platform/physics/TriggerEvents.h"

#include "platform/physics/Collider.h"

namespace bb {

// Runs the bound enter and exit events for colliders that pass the tag test.
BB_REFLECT(TriggerEvents) {
    r.Field("tag", &TriggerEvents::tag);
    r.Field("once", &TriggerEvents::once);
    r.Field("onEnter", &TriggerEvents::onEnter);
    r.Field("onExit", &TriggerEvents::onExit);
}

bool TriggerEvents::Matches(const Collider& other) const {
    return tag.empty() || other.GetGameObject().CompareTag(tag);
}

void TriggerEvents::OnTriggerEnter(Collider& other) {
    if (!Matches(other) || (once && fired_))
        return;
    // Set before the call, so an entry raised by the bound operation already finds it.
    fired_ = true;
    onEnter.Invoke();
}

void TriggerEvents::OnTriggerExit(Collider& other) {
    // Exit has its own flag, so it can still run once after entry is used up.
    if (!Matches(other) || (once && exited_))
        return;
    exited_ = true;
    onExit.Invoke();
}

}  // namespace bb
