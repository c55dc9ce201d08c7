// Opens a named scene, on a button or after a delay (the launch splash uses it).
#pragma once

#include <string>

#include "platform/scene/Engine.h"

namespace bb {

class SceneSwitch : public Behaviour {
    BB_COMPONENT(SceneSwitch, Behaviour)
  public:
    std::string sceneName;
    bool loadOnStart = false;
    float delay = 0;

    void Start() override;
    void Load();

  private:
    Routine LoadAfterDelay();
};

}  // namespace bb
