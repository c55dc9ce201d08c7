// A loose prop: resting until the first arrow reaches it, then knocked along the arrow's flight.
#include "archery/AddForceFromArrow.h"

#include "flow/SceneVocabulary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace bb {

BB_REFLECT(AddForceFromArrow) {
    r.Field("ForcePower", &AddForceFromArrow::ForcePower);
}

void AddForceFromArrow::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(Tags::Arrow) && !other.CompareTag(Tags::ArrowEnemy))
        return;
    auto* body = GetComponent<Rigidbody>();
    if (!body)
        return;
    body->SetKinematic(false);
    body->AddForce(other.GetTransform().Forward() * ForcePower, ForceMode::Impulse);
}

}  // namespace bb
