// An enderman: cannot be shot dead; a long look or an arrow makes it teleport and strike.
#include "enemies/Enderman.h"

#include "enemies/CreatureLinks.h"
#include "flow/SceneVocabulary.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"

namespace bb {

// Turns an unbroken look of Timer seconds, or an arrow's touch, into a jump to the marker found in
// Start, an attack animation and a strike on the player. Teleport does the whole jump and then
// starts a coroutine that switches on a trigger under the player; the health is taken by
// PlayerHit, not here. An explosion takes the other way out, through Disappear, with no strike.
BB_REFLECT(Enderman) {
    r.Field("TeleportEffect", &Enderman::TeleportEffect);
    r.Field("TeleportTarget", &Enderman::TeleportTarget);
    r.Field("Looked", &Enderman::Looked);
    r.Field("Teleported", &Enderman::Teleported);
    r.Field("Timer", &Enderman::Timer);
    r.Field("currentTime", &Enderman::currentTime);
    r.Field("EffectLife", &Enderman::EffectLife);
    r.Field("EffectRise", &Enderman::EffectRise);
    r.Op("Teleport", &Enderman::Teleport);
    r.Op("Disappear", &Enderman::Disappear);
}

void Enderman::Start() {
    TeleportTarget = GameObject::Find(Names::EndermanTeleporter);
    currentTime = Timer;
}

void Enderman::Update() {
    if (Teleported)
        return;
    if (!Looked) {
        currentTime = Timer;  // the look must not break
        return;
    }
    if (currentTime > 0)
        currentTime -= Time::DeltaTime();
    // With Timer at 2 and frames of half a second, the fourth looked-at frame reaches 0 and
    // teleports. One frame without the look puts the full 2 seconds back.
    if (currentTime <= 0) {
        Teleport();
        currentTime = Timer;
    }
}

void Enderman::OnTriggerEnter(Collider& other) {
    if (other.CompareTag(Tags::Arrow))
        Teleport();
    if (other.CompareTag(Tags::Explosion))
        Disappear();
}

GameObject* Enderman::Puff() {
    if (!TeleportEffect)
        return nullptr;
    const Transform& self = GetTransform();
    return Instantiate(*TeleportEffect, self.Position() + Vec3(0, EffectRise, 0), self.Rotation());
}

void Enderman::Teleport() {
    // Taken before the move so that one puff marks the place left; the second, after the move,
    // marks the arrival.
    GameObject* before = Puff();
    CreatureLinks::StopPatrolAndStand(GetGameObject());
    NavMeshAgent* agent = CreatureLinks::AgentOf(GetGameObject());
    // The agent is off while the transform is set directly, so the two do not both place the body.
    // It comes back on at the new spot, with its speed still 0.
    if (agent)
        agent->SetEnabled(false);
    // Without a marker the enderman stays where it is, but the attack and the strike still follow.
    if (TeleportTarget) {
        const Transform& to = TeleportTarget->GetTransform();
        GetTransform().SetPositionAndRotation(to.Position(), to.Rotation());
    }
    if (agent)
        agent->SetEnabled(true);
    if (auto* animator = GetComponentInChildren<Animator>())
        animator->SetTrigger("Attack");
    GameObject* after = Puff();
    Destroy(before, EffectLife);
    Destroy(after, EffectLife);
    Teleported = true;
    StartCoroutine(EnderHitDelay());
}

void Enderman::Disappear() {
    GameObject* puff = Puff();
    Destroy(puff, EffectLife);
    GetGameObject().SetActive(false);
}

Routine Enderman::EnderHitDelay() {
    co_await WaitSeconds(0);
    if (GameObject* player = GameObject::Find(Names::PlayerRoot)) {
        if (Transform* strike = player->GetTransform().Find(Paths::EnderHitTrigger))
            strike->GetGameObject().SetActive(true);
    }
}

}  // namespace bb
