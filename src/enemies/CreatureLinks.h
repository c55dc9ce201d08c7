// Links from the creature kinds' own parts to a creature's AI, its body and the win count.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class NavMeshAgent;

namespace CreatureLinks {
/// The creature has died (its AI's or its body's death flag).
bool IsDead(const GameObject& creature);
/// Stops the AI's patrol and brings the navigation agent to a stand.
void StopPatrolAndStand(GameObject& creature);
NavMeshAgent* AgentOf(const GameObject& creature);
/// Counts one enemy as gone on the level's win checker.
void ReportKill();
/// Living enemies that have struck from an escape point and will report themselves gone.
int LeavingCount();
}  // namespace CreatureLinks

}  // namespace bb
