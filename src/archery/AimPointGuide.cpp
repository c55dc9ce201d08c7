// Puts the aiming marks where an arrow released now would land, following its flight ahead.
#include "archery/AimPointGuide.h"

#include "archery/Arrow.h"
#include "archery/RotatingBtn.h"
#include "flow/SceneVocabulary.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIRect.h"

namespace bb {

// Each frame, simulates the shot from the aim button's gun and moves this object's rectangle to
// the result on the screen. LateUpdate takes the speed from LaunchSpeed, passes it to Predict for
// the path and landing spot, lets MarkPoint adjust that spot for what the camera sees, and
// projects it. Both the flight and the camera's line of sight are tested with FirstStop, so they
// agree on what stops an arrow.
BB_REFLECT(AimPointGuide) {
    r.Field("FallbackDistance", &AimPointGuide::FallbackDistance);
    r.Field("MaxFlightTime", &AimPointGuide::MaxFlightTime);
}

namespace {
// What an arrow flies through, and other arrows in flight, which will be gone by then.
bool FliesThrough(const RaycastHit& hit) {
    const GameObject* g = hit.gameObject;
    return !g || !hit.collider || Arrow::FliesThrough(*hit.collider) ||
           g->CompareTag(Tags::Arrow) || g->CompareTag(Tags::ArrowEnemy);
}

// Returns the first solid hit in the order RaycastAll lists them, so it relies on that order being
// nearest first.
std::optional<RaycastHit> FirstStop(const Vec3& from, const Vec3& direction, float length) {
    for (const RaycastHit& hit : Physics::RaycastAll(from, direction, length)) {
        if (!FliesThrough(hit))
            return hit;
    }
    return std::nullopt;
}
}  // namespace

std::optional<float> AimPointGuide::LaunchSpeed(const RotatingBtn& button) {
    const GameObject* arrow = button.Arrow.Get();
    const Rigidbody* body = arrow ? arrow->GetComponent<Rigidbody>() : nullptr;
    // An impulse changes speed by impulse over mass: a force of 30 on a mass of 0.5 gives 60. A
    // mass of zero or less has no usable answer.
    if (!body || body->mass <= 0)
        return std::nullopt;
    return button.ArrowForce / body->mass;
}

AimPointGuide::Flight AimPointGuide::Predict(const Transform& gun, float launchSpeed) const {
    // The same semi-implicit steps the physics world takes: velocity first, then position.
    const float dt = Time::FixedDeltaTime();
    const Vec3 gravity = Physics::Gravity();
    Flight flight;
    Vec3 position = gun.Position();
    Vec3 velocity = gun.Forward() * launchSpeed;
    flight.path.push_back(position);
    float travelled = 0;
    std::optional<Vec3> fallback;
    for (float t = 0; t < MaxFlightTime; t += dt) {
        velocity += gravity * dt;
        const Vec3 segment = velocity * dt;
        const float length = glm::length(segment);
        // Each step is cast as a whole segment, so a thin object between two positions is not
        // missed.
        if (auto hit = FirstStop(position, segment, length)) {
            flight.path.push_back(hit->point);
            flight.landing = hit->point;
            flight.hits = true;
            return flight;
        }
        // Noted once, on the step that crosses the distance, but the flight goes on because a
        // later hit takes precedence. With 24.6 travelled, a 0.8 step and a distance of 25, the
        // point lies 0.4 / 0.8, or halfway, along the step. The lower bound on the length prevents
        // a division by zero.
        if (!fallback && travelled + length >= FallbackDistance)
            fallback =
                position + segment * ((FallbackDistance - travelled) / std::max(length, 1e-6f));
        travelled += length;
        position += segment;
        flight.path.push_back(position);
    }
    // A flight too short to reach FallbackDistance lands at its last position. With a fallback,
    // the path still runs on beyond the landing point.
    flight.landing = fallback ? *fallback : position;
    return flight;
}

Vec3 AimPointGuide::MarkPoint(const Camera& view, const Flight& flight) const {
    const Transform& eye = view.GetTransform();
    const Vec3 toLanding = flight.landing - eye.Position();
    // Depth here is measured along the camera's forward axis, not as straight-line distance.
    const float landingDepth = glm::dot(toLanding, eye.Forward());
    const auto under = FirstStop(eye.Position(), toLanding, glm::length(toLanding));
    if (!under)
        return flight.landing;
    const float depth = glm::dot(under->point - eye.Position(), eye.Forward());
    // The 0.05 margin keeps the landing surface itself from counting as something nearer.
    if (depth >= landingDepth - 0.05f)
        return flight.landing;
    // Where the path crosses that depth: between the two path points around it.
    for (size_t i = 1; i < flight.path.size(); ++i) {
        const float a = glm::dot(flight.path[i - 1] - eye.Position(), eye.Forward());
        const float b = glm::dot(flight.path[i] - eye.Position(), eye.Forward());
        // Requiring b > a skips steps that do not move away from the camera and keeps the divisor
        // above zero. For a depth of 12 between points at 11.5 and 12.3, the mark sits 0.5 / 0.8 =
        // 0.625 of the way along.
        if (b >= depth && b > a)
            return Math::Lerp(flight.path[i - 1], flight.path[i], (depth - a) / (b - a));
    }
    return flight.landing;
}

bool AimPointGuide::AnyMarkShown() const {
    for (const Transform* child : GetTransform().Children()) {
        if (child->GetGameObject().ActiveSelf())
            return true;
    }
    return false;
}

void AimPointGuide::LateUpdate() {
    auto* rect = GetComponent<UIRect>();
    GameObject* holder = GameObject::FindWithTag(Tags::ActionButton);
    auto* button = holder ? holder->GetComponent<RotatingBtn>() : nullptr;
    // With no mark shown, the prediction and its many raycasts are skipped.
    if (!rect || !button || !button->Gun || !AnyMarkShown())
        return;
    const Camera* view = Camera::Main();
    const std::optional<float> speed = LaunchSpeed(*button);
    if (!view || !speed)
        return;
    const Vec3 mark = MarkPoint(*view, Predict(button->Gun->GetTransform(), *speed));
    const Vec3 screen = view->WorldToScreenPoint(mark);
    // A point behind the camera has no meaningful screen position, so the rectangle then stays
    // where it was.
    if (screen.z > 0)
        rect->SetScreenPosition(Vec2(screen.x, screen.y));
}

}  // namespace bb
