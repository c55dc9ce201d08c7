// A flying arrow: turns its nose along its path and acts on its first contact.
#pragma once

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"

namespace bb {

class ThirdPersonCharacter;

class Arrow : public Behaviour {
    BB_COMPONENT(Arrow, Behaviour)
  public:
    Ref<Rigidbody> rb;
    Ref<GameObject> MissEffect;
    Ref<GameObject> HitEffect;
    /// Copied in place of HitEffect on a head hit; none uses HitEffect.
    Ref<GameObject> HeadHitEffect;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    /// Something that is not a creature: a puff, then gone.
    void Hitted();
    /// Into water: gone without an effect of its own.
    void WaterHit();
    /// A creature's hit zone: its hit effect, then gone.
    void EnemyHit();

    /// What a player's arrow passes without acting: the shooter's own target, creature roots
    /// and level logic.
    static bool FliesThrough(const Collider& other);
    /// The triggers of level logic (waypoints, escape points, alarm zones, blasts) that nobody
    /// sees: no arrow stops on them. Water, hit zones and arrows are not among them.
    static bool IsLevelLogic(const Collider& other);

  private:
    void HitZone(Collider& zone, bool ThirdPersonCharacter::*flag);
    void Effect(const Ref<GameObject>& effect);
    void Vanish();
    bool spent_ = false;
};

}  // namespace bb
