// The first-person bow: draw speed by bow tier, and the draw animation's aiming and armed moments.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class ShootActivator : public Behaviour {
    BB_COMPONENT(ShootActivator, Behaviour)
  public:
    Ref<GameObject> ShootBtn;
    Ref<GameObject> ChargeEffect;
    Ref<GameObject> AimPoint;
    Ref<GameObject> AimCircle;
    float ChargeSpeed = 1;
    float ChargeMultiplierStone = 0.98f;
    float ChargeMultiplierIron = 0.95f;
    float ChargeMultiplierGold = 0.7f;
    float ChargeMultiplierDiamond = 0.83f;

    void Start() override;
    /// Each showing of the bow starts a fresh draw at the equipped bow's speed.
    void OnEnable() override;

    void ChargeMultiply();
    /// Draw animation event: the bow is up; the aim point replaces the wide circle.
    void AimReady();
    /// Draw animation event: fully drawn; a release now shoots.
    void CanShoot();
};

}  // namespace bb
