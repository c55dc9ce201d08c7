// Links from the creature kinds' own parts to a creature's AI, its body and the win count.
#include "enemies/CreatureLinks.h"

#include "enemies/AICharacterControl.h"
#include "enemies/ThirdPersonCharacter.h"
#include "enemies/Zombie.h"
#include "flow/SceneVocabulary.h"
#include "flow/WinChecker.h"
#include "platform/nav/NavMeshAgent.h"

namespace bb::CreatureLinks {

// Small lookups that other creature code calls with a GameObject in hand instead of holding
// pointers to its parts. Each call finds the components afresh and treats a missing one as nothing
// to do, so a creature without an AI, a body or an agent needs no special case at the call site.
bool IsDead(const GameObject& creature) {
    if (auto* ai = creature.GetComponent<AICharacterControl>(); ai && ai->Dead)
        return true;
    auto* body = creature.GetComponent<ThirdPersonCharacter>();
    return body && body->IsDead();
}

NavMeshAgent* AgentOf(const GameObject& creature) {
    return creature.GetComponentInChildren<NavMeshAgent>(true);
}

void StopPatrolAndStand(GameObject& creature) {
    if (auto* ai = creature.GetComponent<AICharacterControl>())
        ai->StopCoroutineNextWay();
    // Only the speed drops to zero; the agent stays enabled, and Enderman::Teleport switches it
    // off and on itself around its jump.
    if (NavMeshAgent* agent = AgentOf(creature))
        agent->speed = 0;
}

void ReportKill() {
    if (GameObject* hub = GameObject::FindWithTag(Tags::GameManager)) {
        if (auto* checker = hub->GetComponent<WinChecker>())
            checker->KillEnemy();
    }
}

int LeavingCount() {
    int leaving = 0;
    for (GameObject* enemy : GameObject::FindGameObjectsWithTag(Tags::Enemy)) {
        auto* zombie = enemy->GetComponent<Zombie>();
        // All three must hold: with three zombies at their targets and one of them dead, the count
        // is 2.
        if (zombie && zombie->CameToTarget && !IsDead(*enemy))
            ++leaving;
    }
    return leaving;
}

}  // namespace bb::CreatureLinks
