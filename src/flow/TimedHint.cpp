// A hint or panel that scene bindings show and hide; with a time set it hides itself that long
// after it is shown.
#include "flow/TimedHint.h"

namespace bb {

BB_REFLECT(TimedHint) {
    r.Field("Seconds", &TimedHint::Seconds);
    r.Op("Show", &TimedHint::Show);
    r.Op("Hide", &TimedHint::Hide);
}

void TimedHint::OnEnable() {
    // Each showing waits afresh: the routine of the last one ended when it hid the object.
    if (Seconds > 0)
        StartCoroutine(HideLater());
}

void TimedHint::Show() {
    GetGameObject().SetActive(true);
}

void TimedHint::Hide() {
    GetGameObject().SetActive(false);
}

Routine TimedHint::HideLater() {
    co_await WaitSeconds(Seconds);
    GetGameObject().SetActive(false);
}

}  // namespace bb
