// Tunable fields of the first-person controller.
#include "archery/FirstPersonController.h"

namespace bb {

BB_REFLECT(FirstPersonController) {
    r.Field("PcControls", &FirstPersonController::PcControls);
    r.Field("LockRotateView", &FirstPersonController::LockRotateView);
    r.Field("m_MouseLook", &FirstPersonController::m_MouseLook);
}

}  // namespace bb
