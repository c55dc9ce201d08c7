// The player's hit target: turns enemy arrows, strikes and end-of-level triggers into health
// loss, death or a lost level.
#include "enemies/PlayerHit.h"

#include <algorithm>

#include "archery/ArrowDamage.h"
#include "archery/Player.h"
#include "archery/RotatingBtn.h"
#include "enemies/Armor.h"
#include "enemies/ArrowEnemy.h"
#include "flow/SceneVocabulary.h"
#include "flow/WinChecker.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"

namespace bb {

// Sorts whatever enters the player's trigger by tag or name, takes the health it costs and passes
// on to Hit, Die or JustLoose. Each branch stores the cause in lastBlow_ first, because StartLoss
// hands it to the WinChecker at the end of that chain. Hit only becomes a death when health has
// run out, while Die and JustLoose both end the level. Start must have found the player and added
// up the armour before the first blow.
BB_REFLECT(PlayerHit) {
    r.Field("CanHited", &PlayerHit::CanHited);
    r.Field("Player", &PlayerHit::Player);
    r.Field("Damage", &PlayerHit::Damage);
    r.Field("Defence", &PlayerHit::Defence);
    r.Field("Armor", &PlayerHit::Armor);
    r.Field("EnderStrikeDamage", &PlayerHit::EnderStrikeDamage);
    r.Op("Hit", &PlayerHit::Hit);
    r.Op("Die", &PlayerHit::Die);
    r.Op("JustLoose", &PlayerHit::JustLoose);
}

bb::Player* PlayerHit::Body() const {
    return Player ? Player->GetComponent<bb::Player>() : nullptr;
}

void PlayerHit::SetBodyBool(const char* name, bool value) const {
    if (!Player)
        return;
    if (auto* animator = Player->GetComponent<Animator>())
        animator->SetBool(name, value);
}

void PlayerHit::HideHealthBar() const {
    if (GameObject* bar = GameObject::FindWithTag(Tags::HPBar))
        bar->SetActive(false);
}

void PlayerHit::StartLoss() const {
    GameObject* hub = GameObject::FindWithTag(Tags::GameManager);
    if (!hub)
        return;
    if (auto* checker = hub->GetComponent<WinChecker>())
        checker->LoseBy(lastBlow_);
}

void PlayerHit::Start() {
    Player = GameObject::FindWithTag(Tags::Player);
    // The worn pieces are shown before this runs; nothing adds them up again in the level.
    for (GameObject* piece : GameObject::FindGameObjectsWithTag(Tags::Armor)) {
        Armor.push_back(piece);
        // Added to any Defence already set on the component; a tagged piece without an Armor part
        // is listed but protects nothing.
        if (auto* armor = piece->GetComponent<bb::Armor>())
            Defence += armor->Defense;
    }
}

void PlayerHit::OnTriggerEnter(Collider& other) {
    GameObject& object = other.GetGameObject();
    bb::Player* body = Body();
    const LossCause cause = CauseOfLoss::Of(object);
    if (object.CompareTag(Tags::ArrowEnemy) && CanHited) {
        lastBlow_ = cause;
        const auto* arrow = object.GetComponent<ArrowDamage>();
        // At least 1 is always lost: an arrow of 10 against Defence 4 costs 6, against Defence 12
        // it costs 1. An arrow without ArrowDamage counts as 0 and so also costs 1.
        Damage = std::max(1, (arrow ? arrow->Damage : 0) - Defence);
        if (body)
            body->HP -= Damage;
        Hit();
        if (auto* homing = object.GetComponent<ArrowEnemy>())
            homing->PlayerHit();
    }
    if (object.CompareTag(Tags::BigExplosion)) {
        lastBlow_ = cause;
        if (body)
            body->HP = 0;
        Die();
        object.SetActive(false);
    }
    if (object.CompareTag(Tags::LooseTrigger)) {
        lastBlow_ = cause;
        if (body)
            body->HP = 0;
        // Health is 0 here too, but the player is not marked as Died and plays the "Loose"
        // animation instead.
        JustLoose();
        object.SetActive(false);
    }
    if (object.Name() == Names::EnderHitTrigger) {
        lastBlow_ = cause;
        // Armour does not soften this strike; Defence is left out of the sum.
        if (body)
            body->HP -= EnderStrikeDamage;
        Hit();
    }
}

void PlayerHit::Hit() {
    if (GameObject* hub = GameObject::FindWithTag(Tags::GameManager)) {
        if (Transform* flash = hub->GetTransform().Find(Paths::HitEffect))
            flash->GetGameObject().SetActive(true);
    }
    const bb::Player* body = Body();
    // Callers take the health off before calling Hit, so exactly 0 already counts as dead.
    if (body && body->HP <= 0)
        Die();
}

void PlayerHit::Die() {
    SetBodyBool("Die", true);
    bb::Player* body = Body();
    if (body)
        body->Died = true;
    if (GameObject* button = GameObject::FindWithTag(Tags::ActionButton)) {
        // A shot still being aimed is cancelled before the view zooms out.
        if (auto* aim = button->GetComponent<RotatingBtn>())
            aim->CancelShoot();
    }
    if (body)
        body->Zoomout();
    // From here on arrows no longer hurt; the other branches of OnTriggerEnter do not look at this
    // flag.
    CanHited = false;
    HideHealthBar();
    StartLoss();
    // Comes last, once the loss has been handed over. JustLoose has no such step and leaves this
    // object active.
    GetGameObject().SetActive(false);
}

void PlayerHit::JustLoose() {
    SetBodyBool("Loose", true);
    if (bb::Player* body = Body())
        body->Zoomout();
    CanHited = false;
    HideHealthBar();
    StartLoss();
}

}  // namespace bb
