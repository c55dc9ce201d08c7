// Finding a creature's parts in the shipped levels' tests.
#pragma once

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

}  // namespace bb::test
