// Tunable fields of the mouse-look helper.
#include "archery/MouseLook.h"

namespace bb {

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

}  // namespace bb
