// Tells what kind of floor a body stands on, for its footstep sounds.
#pragma once

#include <cstdint>

#include "platform/physics/FloorMemo.h"
#include "platform/scene/Engine.h"

namespace bb {

class FloorScanner : public Behaviour {
    BB_COMPONENT(FloorScanner, Behaviour)
  public:
    float Range = 0.5f;
    bool WoodFloor = false;
    bool GrassFloor = false;
    bool StoneFloor = false;
    bool GroundFloor = false;

    void Update() override;

  private:
    FloorMemo floor_;
    uint64_t scans_ = 0;
};

}  // namespace bb
