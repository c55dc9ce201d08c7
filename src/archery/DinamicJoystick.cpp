// The floating on-screen stick: appears under the finger and reads its offset as two axes.
#include "archery/DinamicJoystick.h"

namespace bb {

BB_REFLECT(DinamicJoystick) {
    r.Enum("JoystickDirection", &DinamicJoystick::JoystickDirection,
           {{"Horizontal", JoyStickDirection::Horizontal},
            {"Vertical", JoyStickDirection::Vertical},
            {"Both", JoyStickDirection::Both}});
    r.Field("Background", &DinamicJoystick::Background);
    r.Field("Handle", &DinamicJoystick::Handle);
    r.Field("HandleLimit", &DinamicJoystick::HandleLimit);
    r.Field("horizontalAxisName", &DinamicJoystick::horizontalAxisName);
    r.Field("verticalAxisName", &DinamicJoystick::verticalAxisName);
}

void DinamicJoystick::Start() {
    HandleLimit = 0.5f;
}

void DinamicJoystick::OnPointerDown(const PointerEventData& data) {
    if (Background) {
        Background->GetGameObject().SetActive(true);
        Background->SetScreenPosition(data.position);
    }
    JoyPosition = data.position;
    HandleAtRest();
    DragTo(data.position);
}

void DinamicJoystick::OnDrag(const PointerEventData& data) {
    DragTo(data.position);
}

void DinamicJoystick::OnPointerUp(const PointerEventData&) {
    if (Background)
        Background->GetGameObject().SetActive(false);
    input = Vec2(0);
    HandleAtRest();
}

void DinamicJoystick::DragTo(Vec2 position) {
    if (!Background)
        return;
    // The pointer lives in screen pixels and the knob in canvas units; each side uses the
    // base width in its own units, so the figures hold at any canvas scale.
    float screenWidth = Background->ScreenRect().width;
    float canvasWidth = Background->Size().x;
    Vec2 d = position - JoyPosition;
    float r = screenWidth / 20;
    float length = glm::length(d);
    if (length > r) {
        input = length > 1e-5f ? d / length : Vec2(0);
    } else {
        input = r > 0 ? d / r : Vec2(0);
    }
    if (JoystickDirection == JoyStickDirection::Horizontal)
        input.y = 0;
    else if (JoystickDirection == JoyStickDirection::Vertical)
        input.x = 0;
    if (Handle)
        Handle->SetAnchoredPosition(input * canvasWidth * 0.5f * HandleLimit);
}

void DinamicJoystick::HandleAtRest() {
    if (Handle)
        Handle->SetAnchoredPosition(Vec2(0));
}

DinamicJoystick* DinamicJoystick::FirstInScene() {
    for (auto& object : Engine::Current().Objects()) {
        if (!object->IsLive() || !object->ActiveInHierarchy())
            continue;
        if (auto* stick = object->GetComponent<DinamicJoystick>())
            return stick;
    }
    return nullptr;
}

}  // namespace bb
