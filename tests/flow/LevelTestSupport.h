// Finding a creature's parts in the shipped levels' tests.
#pragma once

#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"

namespace bb::test {

/// The first object under `root` (itself included) with `tag`, depth first.
inline GameObject* TaggedPart(Transform& root, const char* tag) {
    if (root.GetGameObject().CompareTag(tag))
        return &root.GetGameObject();
    for (Transform* child : root.Children()) {
        if (GameObject* found = TaggedPart(*child, tag))
            return found;
    }
    return nullptr;
}

/// The middle of a hit zone's box in world space (its position without a box).
inline Vec3 ZoneCentre(const GameObject& zone) {
    const auto* box = zone.GetComponent<BoxCollider>();
    return zone.GetTransform().TransformPoint(box ? box->center : Vec3(0));
}

}  // namespace bb::test
