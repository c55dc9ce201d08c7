// Gamepad play of the archery controls: the right trigger aims, B cancels, the sticks look.
#include "archery/GamepadAimBinding.h"

#include "archery/RotatingBtn.h"
#include "archery/Rotation_Panel.h"
#include "flow/ModalPanel.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"

namespace bb {

BB_REFLECT(GamepadAimBinding) {}

namespace {
PointerEventData GamepadPress() {
    PointerEventData data;
    data.pointerId = GamepadPointerId;
    data.position = Input::PointerPosition(GamepadPointerId);
    data.pressPosition = data.position;
    return data;
}
}  // namespace

void GamepadAimBinding::Look(RotatingBtn& button, bool on) {
    looking_ = on;
    if (Rotation_Panel* panel = Rotation_Panel::Of(button.RoatatingPanel)) {
        if (on)
            panel->FollowPointer(GamepadPointerId);
        else
            panel->StopFollowing(GamepadPointerId);
    }
}

void GamepadAimBinding::Update() {
    auto* button = GetComponent<RotatingBtn>();
    if (!button)
        return;
    if (ModalPanel::AnyOpen()) {
        // The aim button ends the aim itself; a trigger held into a panel needs a fresh pull.
        held_ = false;
        if (looking_)
            Look(*button, false);
        return;
    }
    if (Time::TimeScale() == 0)
        return;
    // A cancel by another control (the X button, the right mouse button) ends our press.
    if (held_ && button->PressPointer() != GamepadPointerId)
        held_ = false;
    if (held_) {
        if (!Gamepad::Connected() || Input::GetPadActionDown(Action::Cancel)) {
            held_ = false;
            button->CancelShoot();
        } else if (!Input::GetPadAction(Action::Aim)) {
            held_ = false;
            button->OnPointerUp(GamepadPress());
        }
        return;
    }
    const bool otherPress = button->PressPointer() != RotatingBtn::NoPointer;
    if (!otherPress && Input::GetPadActionDown(Action::Aim)) {
        if (looking_)
            Look(*button, false);
        held_ = true;
        button->OnPointerDown(GamepadPress());
        return;
    }
    const bool sticks = Gamepad::LeftStick() != Vec2(0) || Gamepad::RightStick() != Vec2(0);
    if (sticks && !looking_ && !otherPress)
        Look(*button, true);
    else if (looking_ && (!sticks || otherPress))
        Look(*button, false);
}

void GamepadAimBinding::OnDisable() {
    held_ = false;
    looking_ = false;
}

}  // namespace bb
