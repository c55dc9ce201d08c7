// A flying arrow: turns its nose along its path and acts on its first contact.
#include "archery/Arrow.h"

#include "archery/DamageNumbers.h"
#include "archery/HitDetection.h"
#include "enemies/ThirdPersonCharacter.h"
#include "flow/SceneVocabulary.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace bb {

// Steers an arrow along its velocity on each physics step and, at the first contact that counts,
// sorts the collider by tag into water, creature zone or plain miss. A zone hit is passed on to
// the creature's body and its HP loss is reported as a damage number. Each of these outcomes ends
// in Vanish, which marks the arrow spent so that later contacts are ignored.
BB_REFLECT(Arrow) {
    r.Field("rb", &Arrow::rb);
    r.Field("MissEffect", &Arrow::MissEffect);
    r.Field("HitEffect", &Arrow::HitEffect);
    r.Field("HeadHitEffect", &Arrow::HeadHitEffect);
    r.Op("Hitted", &Arrow::Hitted);
    r.Op("WaterHit", &Arrow::WaterHit);
    r.Op("EnemyHit", &Arrow::EnemyHit);
}

void Arrow::Start() {
    rb = GetComponent<Rigidbody>();
}

void Arrow::FixedUpdate() {
    if (!rb)
        rb = GetComponent<Rigidbody>();  // a copy can take its first step before its start step
    if (!rb)
        return;
    const Vec3 v = rb->Velocity();
    // Below a speed of 0.00001 (the limit is its square) there is no usable direction, so the
    // arrow keeps its last rotation.
    if (glm::dot(v, v) < 1e-10f)
        return;
    const float speed = glm::length(v);
    const Vec3 along = speed > 1e-5f ? v / speed : Vec3(0);
    GetTransform().SetRotation(Math::LookRotation(along, Math::Up));
}

void Arrow::OnTriggerEnter(Collider& other) {
    if (spent_)
        return;
    // Must come before the tag tests, whose last branch counts any unlisted tag as a miss.
    // Returning here leaves spent_ unset, so the arrow can still hit something further on.
    if (FliesThrough(other))
        return;
    const std::string& tag = other.Tag();
    if (tag == Tags::Water) {
        WaterHit();
    } else if (tag == Tags::Head) {
        HitZone(other, &ThirdPersonCharacter::HitHead);
    } else if (tag == Tags::Body) {
        HitZone(other, &ThirdPersonCharacter::HitBody);
    } else if (tag == Tags::Limb) {
        HitZone(other, &ThirdPersonCharacter::HitLimb);
    } else {
        Hitted();
    }
}

bool Arrow::FliesThrough(const Collider& other) {
    return other.CompareTag(Tags::TargetPlayer) || other.CompareTag(Tags::Enemy) ||
           IsLevelLogic(other);
}

// A solid collider is never level logic, whatever its tag; a trigger is, unless its tag is one of
// the six listed.
bool Arrow::IsLevelLogic(const Collider& other) {
    const std::string& tag = other.Tag();
    return other.isTrigger && tag != Tags::Water && tag != Tags::Head && tag != Tags::Body &&
           tag != Tags::Limb && tag != Tags::Arrow && tag != Tags::ArrowEnemy;
}

void Arrow::HitZone(Collider& zone, bool ThirdPersonCharacter::*flag) {
    auto* marker = zone.GetComponent<HitDetection>();
    GameObject* creature = marker ? marker->Enemy.Get() : nullptr;
    auto* body = creature ? creature->GetComponent<ThirdPersonCharacter>() : nullptr;
    if (!body) {
        // A zone that leads to no body harms nothing, so it reads as a miss.
        Log::Warning("arrow hit zone '" + zone.GetTransform().Path() +
                     "' leads to no creature body (HitDetection.Enemy with a "
                     "ThirdPersonCharacter); counted as a miss");
        Hitted();
        return;
    }
    // HP and the alive state are read before Hitted can change them: HP going from 100 to 60
    // reports 40, and a body already dead reports nothing.
    const float before = body->HP;
    const bool alive = !body->IsDead();
    body->DieDirection = &GetGameObject();
    // The zone's flag is up only while Hitted runs; left set, it would still mark this zone at the
    // next hit.
    body->*flag = true;
    body->Hitted();
    body->*flag = false;
    const bool head = flag == &ThirdPersonCharacter::HitHead;
    if (alive)
        DamageNumbers::Report(GetTransform().Position(), before - body->HP, head);
    if (head && HeadHitEffect) {
        Effect(HeadHitEffect);
        Vanish();
        return;
    }
    EnemyHit();
}

void Arrow::Hitted() {
    Effect(MissEffect);
    Vanish();
}

void Arrow::WaterHit() {
    Vanish();
}

void Arrow::EnemyHit() {
    Effect(HitEffect);
    Vanish();
}

void Arrow::Effect(const Ref<GameObject>& effect) {
    // The identity rotation keeps the effect upright however the arrow was tilted.
    if (effect)
        Instantiate(*effect, GetTransform().Position(), Quat(1, 0, 0, 0));
}

void Arrow::Vanish() {
    spent_ = true;
    GetGameObject().SetActive(false);
    Destroy(&GetGameObject());
}

}  // namespace bb
