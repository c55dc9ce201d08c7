// What the playing bot can see: creatures' hit zones, the aiming eye once turned, clear lines.
#pragma once

#include <optional>
#include <vector>

#include "platform/scene/Engine.h"

namespace bb {
class RotatingBtn;
}

namespace bb::BotSight {

/// The world point an arrow should meet on a zone: its collider's middle.
Vec3 ZonePoint(const GameObject& zone);
/// A creature's active hit zones: heads first (they kill soonest), then bodies, then limbs.
std::vector<GameObject*> ZonesOf(GameObject& creature);
/// Where the aiming eye stands once the rig has turned to face `point`; none when the rig
/// cannot turn that far.
std::optional<Vec3> TurnedEye(const RotatingBtn& button, const Vec3& point);
/// `part` is `whole` or one of its descendants.
bool IsPartOf(const GameObject* part, const GameObject& whole);
/// Nothing solid between the eye and the point: the creature's own parts, creature roots,
/// triggers, arrows and the player's target let the line through, as they let arrows through.
bool InClearSight(const Vec3& eye, const Vec3& point, const GameObject& creature);

}  // namespace bb::BotSight
