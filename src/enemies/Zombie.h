// A zombie's attack: on reaching an escape point it strikes the player, then leaves the level.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class Zombie : public Behaviour {
    BB_COMPONENT(Zombie, Behaviour)
  public:
    bool CameToTarget = false;
    float OffDelaySeconds = 3;
    float StrikeReach = 5;  // nearer than this the strike kills, farther it loses the level

    void OnTriggerEnter(Collider& other) override;
    /// Arrival at an escape point; later arrivals are ignored.
    void Arrive(GameObject& escapePoint);

  private:
    Routine OffDelay();
};

}  // namespace bb
