// Where the ears are, for sources with a spatial blend (usually on the main camera).
#pragma once

#include "platform/scene/Component.h"

namespace bb {

/// The first enabled listener on an active object counts; with none, distance is ignored.
class AudioListener : public Behaviour {
    BB_COMPONENT(AudioListener, Behaviour)
  public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace bb
