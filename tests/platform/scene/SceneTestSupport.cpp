// Builds test objects from scene text, the same way the loader builds a scene.
#include "platform/scene/SceneTestSupport.h"

namespace bb::test {

std::vector<GameObject*> SceneTest::Build(const std::string& json) {
    std::vector<GameObject*> roots = engine->Loader().BuildFromText(json, "test.json");
    engine->AddToScene(roots);
    return roots;
}

}  // namespace bb::test
