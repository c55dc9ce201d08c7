// The shipped levels and finding a creature's parts in their tests.
#pragma once

#include <string>
#include <vector>

#include "BuildPaths.h"
#include "flow/SceneVocabulary.h"
#include "platform/core/Assets.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {

/// The levels of the build list, so a level added there is held to the same rules.
inline std::vector<int> ShippedLevels() {
    Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
    const Json doc = ReadJsonAsset("build.json");
    std::vector<int> levels;
    for (const Json& scene : doc["scenes"]) {
        if (const int number = Scenes::LevelNumber(scene.get<std::string>()); number > 0)
            levels.push_back(number);
    }
    return levels;
}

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
