// The cancel-shot button: restarts its appear animation when shown; a held finger slides onto it.
#include "archery/CancelShoot.h"

#include "archery/RotatingBtn.h"
#include "flow/SceneVocabulary.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/ui/UIRect.h"

namespace bb {

BB_REFLECT(CancelShoot) {
    r.Field("AimBtn", &CancelShoot::AimBtn);
}

void CancelShoot::OnEnable() {
    if (auto* animator = GetComponent<Animator>())
        animator->Rebind();
}

void CancelShoot::Update() {
    // Touch only: a mouse that holds the aim also turns the view, and would cancel by accident
    // on its way across the screen; the mouse cancels with a click instead.
    GameObject* holder = GameObject::FindWithTag(Tags::ActionButton);
    auto* button = holder ? holder->GetComponent<RotatingBtn>() : nullptr;
    auto* rect = GetComponent<UIRect>();
    if (!button || !rect)
        return;
    const int pointer = button->PressPointer();
    if (pointer < 0 || !Input::IsPointerDown(pointer))
        return;
    if (rect->ContainsScreenPoint(Input::PointerPosition(pointer)))
        button->CancelShoot();
}

}  // namespace bb
