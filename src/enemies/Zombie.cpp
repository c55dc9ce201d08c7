// A zombie's attack: on reaching an escape point it strikes the player, then leaves the level.
#include "enemies/Zombie.h"

#include "enemies/CreatureLinks.h"
#include "flow/SceneVocabulary.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"

namespace bb {

BB_REFLECT(Zombie) {
    r.Field("CameToTarget", &Zombie::CameToTarget);
    r.Field("OffDelaySeconds", &Zombie::OffDelaySeconds);
    r.Field("StrikeReach", &Zombie::StrikeReach);
}

void Zombie::OnTriggerEnter(Collider& other) {
    if (other.GetGameObject().Name() == Names::EscapePoint)
        Arrive(other.GetGameObject());
}

void Zombie::Arrive(GameObject& escapePoint) {
    if (CameToTarget)
        return;
    CameToTarget = true;
    escapePoint.SetActive(false);
    if (auto* animator = GetComponentInChildren<Animator>())
        animator->SetTrigger("Attack");
    CreatureLinks::StopPatrolAndStand(GetGameObject());
    if (GameObject* player = GameObject::Find(Names::PlayerRoot)) {
        const float distance =
            Math::Distance(GetTransform().Position(), player->GetTransform().Position());
        const char* path = distance < StrikeReach ? Paths::DieTrigger : Paths::LooseTrigger;
        if (Transform* trigger = player->GetTransform().Find(path))
            trigger->GetGameObject().SetActive(true);
    }
    StartCoroutine(OffDelay());
}

Routine Zombie::OffDelay() {
    co_await WaitSeconds(OffDelaySeconds);
    // Shot during the wait: its death was counted already and its body stays where it fell.
    if (CreatureLinks::IsDead(GetGameObject()))
        co_return;
    CreatureLinks::ReportKill();
    GetGameObject().SetActive(false);
}

}  // namespace bb
