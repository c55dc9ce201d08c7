// The first-person bow: draw speed by bow tier, and the draw animation's aiming and armed moments.
#include "archery/ShootActivator.h"

#include "archery/RotatingBtn.h"
#include "economy/ItemKeys.h"
#include "flow/SceneVocabulary.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/store/Prefs.h"

namespace bb {

// Runs one draw of the bow per showing. OnEnable hides the charge effect, works out ChargeSpeed
// from the stored bow keys and applies it to the animation and the sound; AimReady and then
// CanShoot follow as the draw proceeds. The last one sets the flag on the aim button found by tag
// in Start.
BB_REFLECT(ShootActivator) {
    r.Field("ShootBtn", &ShootActivator::ShootBtn);
    r.Field("ChargeEffect", &ShootActivator::ChargeEffect);
    r.Field("AimPoint", &ShootActivator::AimPoint);
    r.Field("AimCircle", &ShootActivator::AimCircle);
    r.Field("ChargeSpeed", &ShootActivator::ChargeSpeed);
    r.Field("ChargeMultiplierStone", &ShootActivator::ChargeMultiplierStone);
    r.Field("ChargeMultiplierIron", &ShootActivator::ChargeMultiplierIron);
    r.Field("ChargeMultiplierGold", &ShootActivator::ChargeMultiplierGold);
    r.Field("ChargeMultiplierDiamond", &ShootActivator::ChargeMultiplierDiamond);
    r.Op("ChargeMultiply", &ShootActivator::ChargeMultiply);
    r.Op("AimReady", &ShootActivator::AimReady);
    r.Op("CanShoot", &ShootActivator::CanShoot);
}

void ShootActivator::Start() {
    ShootBtn = GameObject::FindWithTag(Tags::ActionButton);
}

void ShootActivator::OnEnable() {
    SetActiveIfSet(ChargeEffect, false);
    ChargeMultiply();
    if (auto* animator = GetComponent<Animator>()) {
        // The animator keeps its place while hidden; a new showing is a new draw.
        animator->Rebind();
        // Back to 1 first, because the speed is multiplied by its present value: at a ChargeSpeed
        // of 1.43 a second showing would otherwise run at about 2.04.
        animator->SetSpeed(1);
        animator->SetSpeed(animator->Speed() * ChargeSpeed);
    }
    if (auto* sound = GetComponent<AudioSource>()) {
        sound->SetPitch(1);
        sound->SetPitch(sound->pitch * ChargeSpeed);
    }
}

// The multiplier is a share of the draw time, so its inverse is the speed: 0.7 gives about 1.43.
// Keys and multipliers are matched by index, so both need the same order and at most four keys. If
// several keys are set the last one wins; with none, ChargeSpeed stays as it is.
void ShootActivator::ChargeMultiply() {
    const float multipliers[4] = {ChargeMultiplierStone, ChargeMultiplierIron, ChargeMultiplierGold,
                                  ChargeMultiplierDiamond};
    const auto& keys = Items::BetterBowKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (Prefs::HasKey(keys[i]))
            ChargeSpeed = 1 / multipliers[i];
    }
}

void ShootActivator::AimReady() {
    SetActiveIfSet(AimPoint, true);
    SetActiveIfSet(AimCircle, false);
}

void ShootActivator::CanShoot() {
    if (ShootBtn) {
        if (auto* button = ShootBtn->GetComponent<RotatingBtn>())
            button->CanShoot = true;
    }
    SetActiveIfSet(ChargeEffect, true);
}

}  // namespace bb
