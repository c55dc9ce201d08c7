// The body of an enemy creature: health, damage by hit zone scaled by the player's bow, death.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/scene/Engine.h"

namespace bb {

class ThirdPersonCharacter : public Behaviour {
    BB_COMPONENT(ThirdPersonCharacter, Behaviour)
  public:
    float HP = 0;
    float HeadDamage = 0;
    float BodyDamage = 0;
    float LimbDamage = 0;
    // Set by an arrow around a single Hitted call: which zone it reached.
    bool HitHead = false;
    bool HitBody = false;
    bool HitLimb = false;
    float DamageMultiplierStone = 1.05f;
    float DamageMultiplierIron = 1.2f;
    float DamageMultiplierGold = 1.25f;
    float DamageMultiplierDiamond = 2.0f;
    Ref<GameObject> DieDirection;  // the last arrow that hit; its forward pushes the corpse
    Ref<Animator> m_Animator;

    void Start() override;

    /// One arrow hit on the zone whose flag is set.
    void Hitted();
    void Die();
    /// Applies the equipped bow's factor to the zone damages; once, before the first frame.
    void DamageMultiply();

    /// True once the body has died.
    bool IsDead() const;

  private:
    bool dead_ = false;
};

}  // namespace bb
