// Shows a splash where its object enters water.
#include "archery/ForWaterSplash.h"

#include "flow/SceneVocabulary.h"
#include "platform/physics/Collider.h"

namespace bb {

BB_REFLECT(ForWaterSplash) {
    r.Field("Splash", &ForWaterSplash::Splash);
}

void ForWaterSplash::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(Tags::Water) || !Splash)
        return;
    GameObject* splash = Instantiate(*Splash, GetTransform().Position(), Quat(1, 0, 0, 0));
    splash->GetTransform().SetEulerAngles({90, 0, 0});
}

}  // namespace bb
