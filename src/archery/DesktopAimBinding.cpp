// Desktop play of the aim button: the left mouse button held outside other UI, or Space.
#include "archery/DesktopAimBinding.h"

#include "archery/RotatingBtn.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace bb {

BB_REFLECT(DesktopAimBinding) {
    r.Field("MouseAim", &DesktopAimBinding::MouseAim);
    r.Field("SpaceAim", &DesktopAimBinding::SpaceAim);
}

void DesktopAimBinding::Press(RotatingBtn& button, Vec2 position) {
    PointerEventData data;
    data.pointerId = MousePointerId;  // the mouse is the pointer that turns the view
    data.position = position;
    data.pressPosition = position;
    button.OnPointerDown(data);
}

void DesktopAimBinding::Release(RotatingBtn& button) {
    PointerEventData data;
    data.pointerId = MousePointerId;
    data.position = Input::MousePosition();
    data.pressPosition = data.position;
    held_ = Source::None;
    button.OnPointerUp(data);
}

void DesktopAimBinding::Update() {
    auto* button = GetComponent<RotatingBtn>();
    if (!button || Time::TimeScale() == 0)
        return;
    if (held_ == Source::None) {
        // A press the UI took (the aim button itself, a panel) is not ours to forward.
        const bool uiHasMouse = button->PressPointer() != RotatingBtn::NoPointer;
        if (MouseAim && !uiHasMouse && Input::GetMouseButtonDown(0) &&
            !EventSystem::IsPointerOverUI(Input::MousePosition())) {
            held_ = Source::Mouse;
            Press(*button, Input::MousePosition());
        } else if (SpaceAim && !uiHasMouse && Input::GetKeyDown(KeyCode::Space)) {
            held_ = Source::Space;
            Press(*button, Screen::Size() * 0.5f);
        }
        return;
    }
    const bool released =
        held_ == Source::Mouse ? !Input::GetMouseButton(0) : !Input::GetKey(KeyCode::Space);
    if (released)
        Release(*button);
}

void DesktopAimBinding::OnDisable() {
    // As with a touch whose button is hidden mid-press: the press is forgotten, not released.
    held_ = Source::None;
}

}  // namespace bb
