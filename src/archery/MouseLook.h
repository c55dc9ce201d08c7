// Desktop mouse look: turns the body's yaw and the camera's pitch from the mouse axes.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Reflection.h"

namespace bb {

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
};

}  // namespace bb
