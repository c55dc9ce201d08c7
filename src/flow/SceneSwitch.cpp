// Scene switch: loads its scene now or after its delay.
#include "flow/SceneSwitch.h"

namespace bb {

BB_REFLECT(SceneSwitch) {
    r.Field("sceneName", &SceneSwitch::sceneName);
    r.Field("loadOnStart", &SceneSwitch::loadOnStart);
    r.Field("delay", &SceneSwitch::delay);
    r.Op("Load", &SceneSwitch::Load);
}

void SceneSwitch::Start() {
    if (loadOnStart)
        StartCoroutine(LoadAfterDelay());
}

void SceneSwitch::Load() {
    SceneManager::LoadScene(sceneName);
}

Routine SceneSwitch::LoadAfterDelay() {
    co_await WaitSeconds(delay);
    Load();
}

}  // namespace bb
