// An archer's ranged attack: turns to the player and shoots homing or ballistic arrows.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class EnemyShoot : public Behaviour {
    BB_COMPONENT(EnemyShoot, Behaviour)
  public:
    Ref<GameObject> Arrow;
    Ref<GameObject> GunPivot;
    Ref<GameObject> Gun;
    float Accuracy = 50;
    float MissRadiusMin = 5;
    float MissRadiusMax = 10;
    float MissChance = 0;
    float ArrowForce = 0;  // 0: worked out from the distance at each miss
    bool ForceAssigned = false;
    Ref<GameObject> Target;
    float rotationSpeed = 5;
    bool LookAtTarget = false;
    bool shoot = false;
    float DelayShootMin = 1;
    float DelayShootMax = 4;
    float currentTime = 0;
    int Damage = 10;
    float DistanceToTarget = 0;

    void Start() override;
    void Update() override;

    void StartAtack();
    void StopAttack();
    /// One shot, decided by a fresh dice roll.
    void Shoot();
    /// One shot with the given roll (1..100): a hit shot when `Accuracy` is at least the roll.
    void ShootWithRoll(int roll);
    void ChargeSndOn();
    void ChargeSndOff();

  private:
    void AimPivot();
    GameObject* SpawnArrow(const Vec3& position, const Quat& rotation);
    void HitShot();
    void MissShot();

    bool drawing_ = false;  // this shot's draw has been started
};

}  // namespace bb
