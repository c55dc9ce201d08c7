// The player object's bridge between the aim button and the body's animation, with its health.
#include "archery/Player.h"

#include "archery/RotatingBtn.h"
#include "enemies/PlayerHit.h"
#include "flow/SceneVocabulary.h"

namespace bb {

// Carries the aim in both directions: Aim and Cover set the animator's flag together with whether
// the player's target can be hit, while Zoom and Zoomout pass on to the aim button, found by its
// tag at each call. Start must have run before Aim or Cover can reach the animator. A missing
// animator, target or button just skips its part.
BB_REFLECT(Player) {
    r.Field("HP", &Player::HP);
    r.Field("PlayerTarget", &Player::PlayerTarget);
    r.Field("Died", &Player::Died);
    r.Op("Aim", &Player::Aim);
    r.Op("Cover", &Player::Cover);
    r.Op("Zoom", &Player::Zoom);
    r.Op("Zoomout", &Player::Zoomout);
}

namespace {
RotatingBtn* AimButton() {
    GameObject* button = GameObject::FindWithTag(Tags::ActionButton);
    return button ? button->GetComponent<RotatingBtn>() : nullptr;
}
}  // namespace

void Player::Start() {
    animator_ = GetComponent<Animator>();
    // Replaces any target that the scene entry supplied.
    PlayerTarget = GameObject::FindWithTag(Tags::TargetPlayer);
}

void Player::SetHittable(bool hittable) {
    if (PlayerTarget) {
        if (auto* hit = PlayerTarget->GetComponent<PlayerHit>())
            hit->CanHited = hittable;
    }
}

void Player::Aim() {
    if (animator_)
        animator_->SetBool("Aim", true);
    SetHittable(true);
}

void Player::Cover() {
    if (animator_)
        animator_->SetBool("Aim", false);
    SetHittable(false);
}

void Player::Zoom() {
    if (RotatingBtn* button = AimButton())
        button->AimOn();
}

void Player::Zoomout() {
    if (RotatingBtn* button = AimButton())
        button->AimOff();
}

}  // namespace bb
