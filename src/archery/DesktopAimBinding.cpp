// Desktop play of the archery controls: a left press (or Space) aims, a right drag looks around.
#include "archery/DesktopAimBinding.h"

#include "archery/RotatingBtn.h"
#include "archery/Rotation_Panel.h"
#include "flow/ModalPanel.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace bb {

BB_REFLECT(DesktopAimBinding) {
    r.Field("MouseAim", &DesktopAimBinding::MouseAim);
    r.Field("SpaceAim", &DesktopAimBinding::SpaceAim);
    r.Field("RightDragLook", &DesktopAimBinding::RightDragLook);
}

namespace {
// Buttons, sliders and the aim button itself take the mouse's press; the drag panel is there
// for fingers only.
bool OverControl(Vec2 position) {
    const GameObject* receiver = EventSystem::Current().PressReceiver(position);
    return receiver && !receiver->GetComponent<Rotation_Panel>();
}
}  // namespace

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

void DesktopAimBinding::Look(RotatingBtn& button, bool on) {
    looking_ = on;
    if (Rotation_Panel* panel = Rotation_Panel::Of(button.RoatatingPanel)) {
        if (on)
            panel->FollowPointer(MousePointerId);
        else
            panel->StopFollowing(MousePointerId);
    }
}

void DesktopAimBinding::Update() {
    auto* button = GetComponent<RotatingBtn>();
    if (!button)
        return;
    if (ModalPanel::AnyOpen()) {
        // The aim button ends the aim itself; a press held into a panel is forgotten, and
        // playing on takes a fresh one.
        held_ = Source::None;
        if (looking_)
            Look(*button, false);
        return;
    }
    if (Time::TimeScale() == 0)
        return;
    const bool aiming = held_ != Source::None || button->PressPointer() != RotatingBtn::NoPointer;
    if (looking_ && (!Input::GetAction(Action::Look) || aiming))
        Look(*button, false);
    if (aiming && Input::GetActionDown(Action::Cancel)) {
        button->CancelShoot();
        held_ = Source::None;
        return;
    }
    if (Input::GetActionDown(Action::Look) && RightDragLook && !aiming &&
        !OverControl(Input::MousePosition()))
        Look(*button, true);
    if (held_ == Source::None) {
        // A press the UI took (the aim button itself, a panel) is not ours to forward.
        const bool uiHasMouse = button->PressPointer() != RotatingBtn::NoPointer;
        if (MouseAim && !uiHasMouse && Input::GetMouseButtonDown(0) &&
            !OverControl(Input::MousePosition())) {
            if (looking_)
                Look(*button, false);
            held_ = Source::Mouse;
            Press(*button, Input::MousePosition());
        } else if (SpaceAim && !uiHasMouse && Input::GetActionDown(Action::Aim)) {
            held_ = Source::Space;
            Press(*button, Screen::Size() * 0.5f);
        }
        return;
    }
    const bool released =
        held_ == Source::Mouse ? !Input::GetMouseButton(0) : !Input::GetAction(Action::Aim);
    if (released)
        Release(*button);
}

void DesktopAimBinding::OnDisable() {
    // As with a touch whose button is hidden mid-press: the press is forgotten, not released.
    held_ = Source::None;
    looking_ = false;
}

}  // namespace bb
