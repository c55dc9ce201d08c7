// Semi-implicit steps (velocity first, then position), as the physics world integrates a body.
#include "archery/ArrowFlight.h"

#include <algorithm>

#include "archery/Arrow.h"
#include "archery/RotatingBtn.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"

namespace bb::ArrowFlight {

// Predicts an arrow's path by stepping velocity and position at the physics rate and casting rays
// along each step until something stops it. FromBow takes the start, direction and speed from the
// bow and the size from ShapeOf, then hands them to Predict. Whether a collider stops the flight
// is decided by Arrow::FliesThrough, the same test the real arrow uses, so the two must stay
// shared.
ArrowShape ShapeOf(const GameObject& arrow) {
    const auto* box = arrow.GetComponent<BoxCollider>();
    if (!box)
        return {};
    const Vec3 size = box->size * arrow.GetTransform().LossyScale();
    return {0.5f * size.z, 0.5f * std::max(size.x, size.y)};
}

namespace {
// The nearest thing along one ray that would stop the arrow.
bool FirstStop(const Vec3& from, const Vec3& direction, float length, RaycastHit& stop) {
    // The first hit that is not flown through is taken as the stop, so this relies on the hits
    // coming nearest first.
    for (const RaycastHit& hit : Physics::RaycastAll(from, direction, length)) {
        if (hit.collider && Arrow::FliesThrough(*hit.collider))
            continue;
        stop = hit;
        return true;
    }
    return false;
}
}  // namespace

ArrowFlightPath Predict(const Vec3& from, const Vec3& velocity, float seconds,
                        const ArrowShape& shape) {
    ArrowFlightPath path;
    // A step of zero would keep the loop below from ever advancing, hence the fallback.
    const float dt = Time::FixedDeltaTime() > 0 ? Time::FixedDeltaTime() : 0.02f;
    const Vec3 g = Physics::Gravity();
    Vec3 p = from, v = velocity;
    path.points.push_back(p);
    for (float t = 0; t < seconds; t += dt) {
        v += g * dt;
        const Vec3 next = p + v * dt;
        const Vec3 step = next - p;
        const float length = Math::Magnitude(step);
        if (length > 1e-6f) {
            // The nose meets things first, and the shaft's thickness grazes what a thin ray
            // would pass: a ray down the middle and one along each side, reaching to the nose.
            const Vec3 along = step / length;
            // For a flight straight up or down this cross product vanishes, so a fixed sideways
            // axis stands in.
            Vec3 side = glm::cross(along, Math::Up);
            side = Math::Magnitude(side) > 1e-4f ? Math::Normalized(side) : Math::Right;
            const Vec3 up = glm::cross(side, along);
            const Vec3 offsets[] = {Vec3(0), up, -up, side, -side};
            RaycastHit nearest;
            bool stopped = false;
            for (const Vec3& offset : offsets) {
                RaycastHit hit;
                if (FirstStop(p + offset * shape.halfWidth, step, length + shape.reach, hit) &&
                    (!stopped || hit.distance < nearest.distance)) {
                    nearest = hit;
                    stopped = true;
                }
                // With no width all five rays would coincide, so the middle one is enough.
                if (shape.halfWidth <= 0)
                    break;
            }
            if (stopped) {
                path.hit = true;
                path.end = nearest.point;
                path.collider = nearest.collider;
                // The ray reaches past the step by the nose length, so the ratio can exceed 1: a
                // hit at 0.8 on a step of 0.5 gives 1.6, cut to 1. The centre thus never runs
                // beyond this step, while path.end keeps the contact point itself.
                path.points.push_back(p + step * std::min(1.0f, nearest.distance / length));
                return path;
            }
        }
        p = next;
        path.points.push_back(p);
    }
    path.end = p;
    return path;
}

ArrowFlightPath FromBow(const RotatingBtn& bow, float seconds) {
    // Without a Gun the path has no points at all, whereas Predict always returns at least the
    // start.
    if (!bow.Gun)
        return {};
    float mass = 1;
    if (bow.Arrow) {
        if (const auto* body = bow.Arrow->GetComponent<Rigidbody>())
            mass = body->mass > 0 ? body->mass : 1;
    }
    const Transform& muzzle = bow.Gun->GetTransform();
    // The force acts as an impulse, so speed is force over mass: 30 with a mass of 2 starts at 15.
    return Predict(muzzle.Position(), muzzle.Forward() * (bow.ArrowForce / mass), seconds,
                   bow.Arrow ? ShapeOf(*bow.Arrow) : ArrowShape{});
}

}  // namespace bb::ArrowFlight
