// The touch-drag panel of the on-screen controls: hands out the finger's movement per reading.
#include "archery/Rotation_Panel.h"

#include "platform/app/Settings.h"
#include "platform/input/Input.h"

namespace bb {

// Turns one pointer's position into drag deltas. A press or FollowPointer stores the pointer and
// its position, and MY_GetAngle returns the movement since then. It does not look at isDragging,
// so callers have to.
BB_REFLECT(Rotation_Panel) {
    r.Field("isDragging", &Rotation_Panel::isDragging);
    r.Field("_rotateAngle", &Rotation_Panel::_rotateAngle);
    r.Field("_lastPos", &Rotation_Panel::_lastPos);
    r.Field("_pointer", &Rotation_Panel::_pointer);
    r.Field("TouchOnly", &Rotation_Panel::TouchOnly);
}

void Rotation_Panel::OnPointerDown(const PointerEventData& data) {
    if (TouchOnly && data.pointerId == MousePointerId)
        return;
    _pointer = data.pointerId;
    isDragging = true;
    _lastPos = data.position;
}

void Rotation_Panel::OnPointerUp(const PointerEventData& data) {
    if (TouchOnly && data.pointerId == MousePointerId)
        return;
    isDragging = false;
    _rotateAngle = Vec3(0);
}

// Each reading moves _lastPos on, so a movement is handed out once: from (100, 50) to (110, 45)
// gives (10, -5, 0), and a second reading at the same spot gives zero.
Vec3 Rotation_Panel::MY_GetAngle() {
    Vec2 now = Input::PointerPosition(_pointer);
    Vec2 d = now - _lastPos;
    if (_pointer == MousePointerId && Settings::Current().GetBool("input.invert_y"))
        d.y = -d.y;
    _rotateAngle = Vec3(d.x, d.y, 0);
    _lastPos = now;
    return _rotateAngle;
}

void Rotation_Panel::FollowPointer(int pointer) {
    isDragging = true;
    _pointer = pointer;
    _lastPos = Input::PointerPosition(pointer);
}

void Rotation_Panel::StopFollowing(int pointer) {
    if (_pointer != pointer)
        return;
    isDragging = false;
    _rotateAngle = Vec3(0);
}

}  // namespace bb
