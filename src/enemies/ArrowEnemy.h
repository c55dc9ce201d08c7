// The homing part of an enemy arrow: flies forward while steering onto the player's hit target.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class ArrowEnemy : public Behaviour {
    BB_COMPONENT(ArrowEnemy, Behaviour)
  public:
    Ref<GameObject> Target;
    float arrowSpeed = 2;
    float rotationSpeed = 3;
    bool rotate = true;
    Ref<GameObject> MissEffect;
    Ref<GameObject> HitEffect;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    /// The arrow reached the aiming player: its hit effect, then gone.
    void PlayerHit();

  private:
    void EndWith(const Ref<GameObject>& effect);
    bool spent_ = false;
};

}  // namespace bb
