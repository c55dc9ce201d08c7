// The hit flash: plays its animation afresh each time it is shown.
#include "enemies/HitScreen.h"

#include "platform/anim/Animator.h"

namespace bb {

BB_REFLECT(HitScreen) {
    r.Op("HitEnd", &HitScreen::HitEnd);
}

void HitScreen::OnEnable() {
    if (auto* animator = GetComponent<Animator>())
        animator->Play("HitScreen");
}

void HitScreen::HitEnd() {
    GetGameObject().SetActive(false);
}

}  // namespace bb
