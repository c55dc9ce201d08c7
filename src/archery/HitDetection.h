// Marks a creature's hit-zone collider and leads from it to the creature's body.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class HitDetection : public Behaviour {
    BB_COMPONENT(HitDetection, Behaviour)
  public:
    Ref<GameObject> Enemy;  // the creature's root, carrying its ThirdPersonCharacter
};

}  // namespace bb
