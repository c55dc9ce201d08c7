// While the player aims, tells the enderman under the view that it is being looked at.
#include "archery/PlayerAimRay.h"

#include "flow/SceneVocabulary.h"
#include "platform/physics/Physics.h"

#if __has_include("enemies/Enderman.h")
#include "enemies/Enderman.h"
#define BB_HAS_ENDERMAN 1
#endif

namespace bb {

BB_REFLECT(PlayerAimRay) {
    r.Field("IgnoreRaycast", &PlayerAimRay::IgnoreRaycast);
    r.Field("Range", &PlayerAimRay::Range);
    r.Field("Ray", &PlayerAimRay::Ray);
    r.Field("Enderman", &PlayerAimRay::Enderman);
}

void PlayerAimRay::SetLooked([[maybe_unused]] GameObject& enderman, [[maybe_unused]] bool looked) {
#ifdef BB_HAS_ENDERMAN
    if (auto* e = enderman.GetComponent<bb::Enderman>())
        e->Looked = looked;
#endif
}

void PlayerAimRay::Update() {
    if (!Ray)
        return;
    const Transform& origin = Ray->GetTransform();
    RaycastHit hit;
    GameObject* seen = nullptr;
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
