// The player object's bridge between the aim button and the body's animation, with its health.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/scene/Engine.h"

namespace bb {

class Player : public Behaviour {
    BB_COMPONENT(Player, Behaviour)
  public:
    int HP = 100;
    Ref<GameObject> PlayerTarget;
    bool Died = false;

    void Start() override;

    /// Steps out of cover: the body's "Aim" pose, and the player can be hit.
    void Aim();
    /// Back into cover, out of reach.
    void Cover();
    /// The body's aiming animation calls this once the body has stepped out.
    void Zoom();
    /// Leaves the aim from outside (death, a lost level).
    void Zoomout();

  private:
    void SetHittable(bool hittable);
    Ref<Animator> animator_;
};

}  // namespace bb
