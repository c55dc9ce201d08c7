// While the player aims, tells the enderman under the view that it is being looked at.
#include "archery/PlayerAimRay.h"

#include "enemies/Enderman.h"
#include "flow/SceneVocabulary.h"
#include "platform/physics/Physics.h"

namespace bb {

// Casts a ray along the view each frame and raises the Looked flag on an enderman it meets. The
// last one seen is remembered, so that its flag can be lowered when the ray meets something else
// or nothing.
BB_REFLECT(PlayerAimRay) {
    r.Field("IgnoreRaycast", &PlayerAimRay::IgnoreRaycast);
    r.Field("Range", &PlayerAimRay::Range);
    r.Field("Ray", &PlayerAimRay::Ray);
    r.Field("Enderman", &PlayerAimRay::Enderman);
}

void PlayerAimRay::SetLooked(GameObject& enderman, bool looked) {
    if (auto* e = enderman.GetComponent<bb::Enderman>())
        e->Looked = looked;
}

void PlayerAimRay::Update() {
    if (!Ray)
        return;
    const Transform& origin = Ray->GetTransform();
    RaycastHit hit;
    GameObject* seen = nullptr;
    // The mask is inverted, so an IgnoreRaycast of 0 lets the ray meet every layer.
    if (Physics::Raycast(origin.Position(), origin.Forward(), Range, hit, ~IgnoreRaycast))
        seen = hit.gameObject;
    if (seen && seen->CompareTag(Tags::Enderman)) {
        Enderman = seen;
        SetLooked(*seen, true);
    } else if (Enderman) {
        SetLooked(*Enderman, false);
    }
}

}  // namespace bb
