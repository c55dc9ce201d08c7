// What the playing bot can see: creatures' hit zones, the aiming eye once turned, clear lines.
#include "bot/AutoPlaySight.h"

#include <cmath>

#include "archery/ForCamRotate.h"
#include "archery/RotatingBtn.h"
#include "enemies/ThirdPersonCharacter.h"
#include "flow/SceneVocabulary.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace bb::BotSight {

namespace {
constexpr float kYawSlack = 3;  // degrees past the rig's turn limit the arrow can still reach
constexpr int kEyeSteps = 4;    // the turned eye settles in a few steps: it swings near the rig
constexpr float kLandingSlack = 0.3f;  // past the predicted landing, to find what is met there

void ZonesTagged(Transform& root, const char* tag, std::vector<GameObject*>& out) {
    if (root.GetGameObject().CompareTag(tag) && root.GetGameObject().ActiveInHierarchy())
        out.push_back(&root.GetGameObject());
    for (Transform* child : root.Children())
        ZonesTagged(*child, tag, out);
}

float Heading(const Vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

}  // namespace

// The world point an arrow should meet on a zone: its collider's middle.
Vec3 ZonePoint(const GameObject& zone) {
    const auto* box = zone.GetComponent<BoxCollider>();
    return zone.GetTransform().TransformPoint(box ? box->center : Vec3(0));
}

// Head first (it kills soonest), then the body, then the limbs a cover may leave out.
std::vector<GameObject*> ZonesOf(GameObject& creature) {
    std::vector<GameObject*> zones;
    for (const char* tag : {Tags::Head, Tags::Body, Tags::Limb})
        ZonesTagged(creature.GetTransform(), tag, zones);
    return zones;
}

// Where the aiming eye stands once the rig has turned to face `point`. The eye sits off the rig's
// axis and swings with its yaw, so what it sees from the last aim's heading says little about a
// creature elsewhere. None when the rig cannot turn that far.
std::optional<Vec3> TurnedEye(const RotatingBtn& button, const Vec3& point) {
    const Transform* eye = button.AimCoords.Get();
    const GameObject* rigObject = button.CameraRoot.Get();
    if (!eye)
        return std::nullopt;
    if (!rigObject)
        return eye->Position();
    const Transform& rig = rigObject->GetTransform();
    const float yawNow = Math::ToEuler(rig.Rotation()).y;
    const Vec3 offset = eye->Position() - rig.Position();
    Vec3 at = eye->Position();
    float yaw = yawNow;
    for (int i = 0; i < kEyeSteps; ++i) {
        yaw = Heading(point - at);
        at = rig.Position() + Math::Euler(0, yaw - yawNow, 0) * offset;
    }
    const auto* turn = rigObject->GetComponent<ForCamRotate>();
    if (turn && turn->HorizontalClamp) {
        // The rig's yaw is the negated turn the drag accumulates.
        const float reach = Math::Clamp(yaw, -turn->HorizontalMax, -turn->HorizontalMin);
        if (std::abs(Math::DeltaAngle(yaw, reach)) > kYawSlack)
            return std::nullopt;
    }
    return at;
}

bool IsPartOf(const GameObject* part, const GameObject& creature) {
    for (const Transform* t = part ? &part->GetTransform() : nullptr; t; t = t->Parent()) {
        if (&t->GetGameObject() == &creature)
            return true;
    }
    return false;
}

bool InClearSight(const Vec3& eye, const Vec3& point, const GameObject& creature) {
    const Vec3 to = point - eye;
    for (const RaycastHit& hit : Physics::RaycastAll(eye, to, glm::length(to))) {
        const GameObject* g = hit.gameObject;
        if (!g || (hit.collider && hit.collider->isTrigger) || IsPartOf(g, creature) ||
            g->CompareTag(Tags::Arrow) || g->CompareTag(Tags::TargetPlayer) ||
            g->CompareTag(Tags::Enemy))
            continue;
        return false;
    }
    return true;
}

bool OnScreen(const Camera& view, const Vec3& point, const GameObject& creature) {
    const Vec3 pixel = view.WorldToScreenPoint(point);
    if (pixel.z <= view.nearClipPlane || pixel.x < 0 || pixel.y < 0 ||
        pixel.x > float(Screen::Width()) || pixel.y > float(Screen::Height()))
        return false;
    return InClearSight(view.GetTransform().Position(), point, creature);
}

bool AnyArrowFlying() {
    return !GameObject::FindGameObjectsWithTag(Tags::Arrow).empty();
}

bool IsLive(const GameObject& creature) {
    const auto* body = creature.GetComponent<ThirdPersonCharacter>();
    return body && !body->IsDead() && creature.ActiveInHierarchy();
}

AimPointGuide* Guide(const RotatingBtn& button) {
    const GameObject* mark = button.CircleAim ? button.CircleAim.Get() : button.AimPoint.Get();
    const Transform* holder = mark ? mark->GetTransform().Parent() : nullptr;
    return holder ? holder->GetGameObject().GetComponent<AimPointGuide>() : nullptr;
}

std::pair<Vec3, float> Crossing(const AimPointGuide::Flight& flight, const Transform& eye,
                                const Vec3& target) {
    const float depth = glm::dot(target - eye.Position(), eye.Forward());
    Vec3 crossing = flight.landing;
    float flightTime = static_cast<float>(flight.path.size()) * Time::FixedDeltaTime();
    for (size_t i = 1; i < flight.path.size(); ++i) {
        const float a = glm::dot(flight.path[i - 1] - eye.Position(), eye.Forward());
        const float b = glm::dot(flight.path[i] - eye.Position(), eye.Forward());
        if (b >= depth && b > a) {
            const float f = (depth - a) / (b - a);
            crossing = Math::Lerp(flight.path[i - 1], flight.path[i], f);
            flightTime = (static_cast<float>(i - 1) + f) * Time::FixedDeltaTime();
            break;
        }
    }
    return {crossing, flightTime};
}

bool StopsShort(const AimPointGuide::Flight& flight, const Transform& eye, const Vec3& target,
                const GameObject& creature) {
    if (!flight.hits || flight.path.empty())
        return false;
    const float depth = glm::dot(target - eye.Position(), eye.Forward());
    if (glm::dot(flight.landing - eye.Position(), eye.Forward()) >= depth)
        return false;
    // What the last stretch of the flight runs into.
    const Vec3 from = flight.path.size() > 1 ? flight.path[flight.path.size() - 2] : eye.Position();
    const Vec3 way = flight.landing - from;
    const float reach = glm::length(way) + kLandingSlack;
    if (reach <= kLandingSlack)
        return false;
    for (const RaycastHit& hit : Physics::RaycastAll(from, way, reach)) {
        const GameObject* g = hit.gameObject;
        if (!g || (hit.collider && hit.collider->isTrigger) || g->CompareTag(Tags::Arrow))
            continue;
        return !IsPartOf(g, creature);
    }
    return false;
}

}  // namespace bb::BotSight
