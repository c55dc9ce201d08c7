// The flight an arrow will take, stepped as the physics steps it: for the aiming arc and for
// knowing ahead which arrow will make the last kill.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace bb {

class Collider;
class GameObject;
class RotatingBtn;

struct ArrowFlightPath {
    std::vector<Vec3> points;  // the arrow's position after each physics step, from the release
    bool hit = false;          // it meets something within the time looked ahead
    Vec3 end{0};               // where it meets it (or the last point)
    Collider* collider = nullptr;
};

/// The arrow collider's extent about its centre.
struct ArrowShape {
    float reach = 0;      // ahead of the centre, to the nose
    float halfWidth = 0;  // half the shaft's thickness
};

namespace ArrowFlight {
/// From `from` at `velocity`, under gravity with the physics' own step, for up to `seconds`;
/// it ends at the first collider that would stop the arrow (hit zones, water, solid things and
/// props, not the triggers an arrow flies through), met by an arrow of `shape`.
ArrowFlightPath Predict(const Vec3& from, const Vec3& velocity, float seconds,
                        const ArrowShape& shape = {});
ArrowShape ShapeOf(const GameObject& arrow);
/// The flight of the arrow the bow would release now.
ArrowFlightPath FromBow(const RotatingBtn& bow, float seconds);
}  // namespace ArrowFlight

}  // namespace bb
