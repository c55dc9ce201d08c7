// Desktop mouse look: turns the body's yaw and the camera's pitch from the mouse axes.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Reflection.h"

namespace bb {

class Transform;

/// A helper held by value in the first-person controller, tuned in its scene entry.
struct MouseLook {
    float XSensitivity = 2;
    float YSensitivity = 2;
    bool clampVerticalRotation = true;
    bool clampHorizontalRotation = false;
    float MinimumX = -90;
    float MaximumX = 90;
    float MinimumY = -40;
    float MaximumY = 40;
    bool smooth = false;
    float smoothTime = 5;
    bool lockCursor = true;

    Quat m_CharacterTargetRot{1, 0, 0, 0};
    Quat m_CameraTargetRot{1, 0, 0, 0};
    bool m_cursorIsLocked = true;

    static void ReflectStruct(StructReflector<MouseLook>& r);

    /// The targets start from the current local rotations of body and camera.
    void Init(const Transform& character, const Transform& camera);
    /// One frame of look: "Mouse X" turns the body, "Mouse Y" pitches the camera.
    void LookRotation(Transform& character, Transform& camera);
    /// Off clears `lockCursor` and frees and shows the pointer at once.
    void SetCursorLock(bool value);
    /// While `lockCursor`: Escape released frees the pointer, a left click locks it again.
    void UpdateCursorLock();
    /// Limits the pitch of a rotation about X to [MinimumX, MaximumX].
    Quat ClampRotationAroundXAxis(Quat q) const;
    /// Limits the yaw of a rotation about Y to [MinimumY, MaximumY].
    Quat ClampRotationAroundYAxis(Quat q) const;

  private:
    void InternalLockUpdate();
};

}  // namespace bb
