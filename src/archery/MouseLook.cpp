// Desktop mouse look: turns the body's yaw and the camera's pitch from the mouse axes.
#include "archery/MouseLook.h"

#include <cmath>

#include "platform/app/Settings.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace bb {

// Gathers mouse movement into two target rotations, yaw in the body's and pitch in the camera's,
// then writes them to the transforms at once or eased. Init has to run before the first
// LookRotation: until then both targets are the identity, and the first look would pull body and
// camera away from their starting pose. Each LookRotation ends by refreshing the cursor lock,
// which remembers between frames whether the pointer is held.
void MouseLook::ReflectStruct(StructReflector<MouseLook>& r) {
    r.Field("XSensitivity", &MouseLook::XSensitivity);
    r.Field("YSensitivity", &MouseLook::YSensitivity);
    r.Field("clampVerticalRotation", &MouseLook::clampVerticalRotation);
    r.Field("clampHorizontalRotation", &MouseLook::clampHorizontalRotation);
    r.Field("MinimumX", &MouseLook::MinimumX);
    r.Field("MaximumX", &MouseLook::MaximumX);
    r.Field("MinimumY", &MouseLook::MinimumY);
    r.Field("MaximumY", &MouseLook::MaximumY);
    r.Field("smooth", &MouseLook::smooth);
    r.Field("smoothTime", &MouseLook::smoothTime);
    r.Field("lockCursor", &MouseLook::lockCursor);
}

namespace {
// The quaternion scaled to w = 1 carries tan(angle / 2) in its axis component, so an angle
// about one axis can be clamped without going through Euler angles.
Quat ClampAbout(Quat q, int axis, float minDegrees, float maxDegrees) {
    if (std::fabs(q.w) < 1e-6f)
        return q;  // half a turn: no angle to read
    // Dividing by w also gives q and -q, which are the same rotation, the same angle.
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1;
    float& c = axis == 0 ? q.x : q.y;
    float angle = 2 * Math::Rad2Deg * std::atan(c);
    angle = Math::Clamp(angle, minDegrees, maxDegrees);
    // With a limit of 90, a pitch of 100 arrives as c = tan(50°) = 1.19, is read back as 100, and
    // leaves as tan(45°) = 1.
    c = std::tan(0.5f * Math::Deg2Rad * angle);
    // With w forced to 1 the quaternion is longer than a unit one, so it must be normalized before
    // it can serve as a rotation.
    return glm::normalize(q);
}
}  // namespace

Quat MouseLook::ClampRotationAroundXAxis(Quat q) const {
    return ClampAbout(q, 0, MinimumX, MaximumX);
}

Quat MouseLook::ClampRotationAroundYAxis(Quat q) const {
    return ClampAbout(q, 1, MinimumY, MaximumY);
}

void MouseLook::Init(const Transform& character, const Transform& camera) {
    m_CharacterTargetRot = character.LocalRotation();
    m_CameraTargetRot = camera.LocalRotation();
}

void MouseLook::LookRotation(Transform& character, Transform& camera) {
    float yRot = Input::GetAxis("Mouse X") * XSensitivity;
    float xRot = Input::GetAxis("Mouse Y") * YSensitivity;
    if (Settings::Current().GetBool("input.invert_y"))
        xRot = -xRot;
    m_CharacterTargetRot = m_CharacterTargetRot * Math::Euler(0, yRot, 0);
    m_CameraTargetRot = m_CameraTargetRot * Math::Euler(-xRot, 0, 0);
    if (clampVerticalRotation)
        m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);
    if (clampHorizontalRotation)
        m_CharacterTargetRot = ClampRotationAroundYAxis(m_CharacterTargetRot);
    if (smooth) {
        // A share of the remaining turn, not a duration: 5 at 60 frames a second gives about 0.083
        // of it each frame.
        float t = smoothTime * Time::DeltaTime();
        character.SetLocalRotation(Math::Slerp(character.LocalRotation(), m_CharacterTargetRot, t));
        camera.SetLocalRotation(Math::Slerp(camera.LocalRotation(), m_CameraTargetRot, t));
    } else {
        character.SetLocalRotation(m_CharacterTargetRot);
        camera.SetLocalRotation(m_CameraTargetRot);
    }
    UpdateCursorLock();
}

void MouseLook::SetCursorLock(bool value) {
    lockCursor = value;
    // Turning the lock on waits for the next UpdateCursorLock. Turning it off must act here,
    // because UpdateCursorLock does nothing once the flag is clear.
    if (!lockCursor) {
        Cursor::SetLockState(CursorLockMode::None);
        Cursor::SetVisible(true);
    }
}

void MouseLook::UpdateCursorLock() {
    if (lockCursor)
        InternalLockUpdate();
}

void MouseLook::InternalLockUpdate() {
    if (Input::GetActionUp(Action::Pause)) {
        m_cursorIsLocked = false;
    } else if (Input::GetMouseButtonUp(0)) {
        m_cursorIsLocked = true;
    }
    Cursor::SetLockState(m_cursorIsLocked ? CursorLockMode::Locked : CursorLockMode::None);
    Cursor::SetVisible(!m_cursorIsLocked);
}

}  // namespace bb
