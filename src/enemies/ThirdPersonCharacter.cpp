// The body of an enemy creature: health, damage by hit zone scaled by the player's bow, death.
#include "enemies/ThirdPersonCharacter.h"

#include "archery/BowKeys.h"
#include "flow/SceneVocabulary.h"
#include "platform/core/Random.h"
#include "platform/store/Prefs.h"

#if __has_include("enemies/Enderman.h")
#include "enemies/Enderman.h"
#define BB_HAS_ENDERMAN 1
#endif
#if __has_include("enemies/AICharacterControl.h")
#include "enemies/AICharacterControl.h"
#define BB_HAS_AI 1
#endif
#if __has_include("flow/WinChecker.h")
#include "flow/WinChecker.h"
#define BB_HAS_WIN_CHECKER 1
#endif

namespace bb {

BB_REFLECT(ThirdPersonCharacter) {
    r.Field("HP", &ThirdPersonCharacter::HP);
    r.Field("HeadDamage", &ThirdPersonCharacter::HeadDamage);
    r.Field("BodyDamage", &ThirdPersonCharacter::BodyDamage);
    r.Field("LimbDamage", &ThirdPersonCharacter::LimbDamage);
    r.Field("HitHead", &ThirdPersonCharacter::HitHead);
    r.Field("HitBody", &ThirdPersonCharacter::HitBody);
    r.Field("HitLimb", &ThirdPersonCharacter::HitLimb);
    r.Field("DamageMultiplierStone", &ThirdPersonCharacter::DamageMultiplierStone);
    r.Field("DamageMultiplierIron", &ThirdPersonCharacter::DamageMultiplierIron);
    r.Field("DamageMultiplierGold", &ThirdPersonCharacter::DamageMultiplierGold);
    r.Field("DamageMultiplierDiamond", &ThirdPersonCharacter::DamageMultiplierDiamond);
    r.Field("DieDirection", &ThirdPersonCharacter::DieDirection);
    r.Op("Hitted", &ThirdPersonCharacter::Hitted);
    r.Op("Die", &ThirdPersonCharacter::Die);
    r.Op("DamageMultiply", &ThirdPersonCharacter::DamageMultiply);
}

void ThirdPersonCharacter::Start() {
    DamageMultiply();
    m_Animator = GetComponent<Animator>();
}

void ThirdPersonCharacter::DamageMultiply() {
    const float factors[4] = {DamageMultiplierStone, DamageMultiplierIron, DamageMultiplierGold,
                              DamageMultiplierDiamond};
    const auto& keys = BowKeys::EquippedKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!Prefs::HasKey(keys[i]))
            continue;
        HeadDamage *= factors[i];
        BodyDamage *= factors[i];
        LimbDamage *= factors[i];
    }
}

void ThirdPersonCharacter::Hitted() {
#ifdef BB_HAS_ENDERMAN
    if (GetComponent<Enderman>())
        return;  // endermen cannot be shot dead
#endif
    if (HitHead)
        HP -= HeadDamage;
    if (HitBody)
        HP -= BodyDamage;
    if (HitLimb)
        HP -= LimbDamage;
    if (HP <= 0) {
        Die();
        return;
    }
    static const char* const kImpacts[4] = {"impact1", "impact2", "impact3", "impact4"};
    const int which = Random::Range(0, 4);
    if (m_Animator)
        m_Animator->SetTrigger(kImpacts[which]);
}

bool ThirdPersonCharacter::IsDead() const {
#ifdef BB_HAS_AI
    if (auto* ai = GetComponent<AICharacterControl>())
        return ai->Dead;
#endif
    return dead_;
}

void ThirdPersonCharacter::Die() {
    // The ragdoll, the death push and the kind counters come with the rest of the body; for now
    // a death is marked once and reported.
    if (IsDead())
        return;
    dead_ = true;
#ifdef BB_HAS_AI
    if (auto* ai = GetComponent<AICharacterControl>())
        ai->Dead = true;
#endif
    if (m_Animator)
        m_Animator->SetBool("Die", true);
#ifdef BB_HAS_WIN_CHECKER
    if (GameObject* hub = GameObject::FindWithTag(Tags::GameManager)) {
        if (auto* checker = hub->GetComponent<WinChecker>())
            checker->KillEnemy();
    }
#endif
}

}  // namespace bb
