// What the playing bot can see: creatures' hit zones, the aiming eye once turned, clear lines.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "archery/AimPointGuide.h"
#include "platform/scene/Engine.h"

namespace bb {
class Camera;
class RotatingBtn;
}  // namespace bb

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
/// What a player sees: the point is inside the view and in clear sight of the camera.
bool OnScreen(const Camera& view, const Vec3& point, const GameObject& creature);
/// An arrow of the player's is in the air.
bool AnyArrowFlying();
/// A creature that can still be shot dead.
bool IsLive(const GameObject& creature);
/// The aiming marks' guide of the aim button, which predicts the arrow's flight.
AimPointGuide* Guide(const RotatingBtn& button);
/// Where a predicted flight crosses the target's depth as seen from `eye`, and how long the
/// arrow takes to get there.
std::pair<Vec3, float> Crossing(const AimPointGuide::Flight& flight, const Transform& eye,
                                const Vec3& target);
/// The flight ends on something that is not the creature, short of `target` as seen from
/// `eye`: the aim point shows cover in the way.
bool StopsShort(const AimPointGuide::Flight& flight, const Transform& eye, const Vec3& target,
                const GameObject& creature);

}  // namespace bb::BotSight
