// The memo of a floor's level top: kept only while nothing about the box has changed.
#include "platform/physics/FloorMemo.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace bb {
namespace {
constexpr float kEdge = 1e-3f;   // in the box's own units: the face's edges are cast again
constexpr float kClear = 1e-5f;  // an origin this close to the face may start inside it
constexpr float kLevel = 1e-5f;  // how far from straight up the box's own up may lean
// Bullet's ray meets a box within a few millimetres of its face; the memo answers with the face.
constexpr float kOnTop = 0.01f;
}  // namespace

void FloorMemo::Remember(const Vec3& origin, float length, const RaycastHit* hit) {
    box_ = nullptr;
    if (!hit || hit->rigidbody || !hit->collider || hit->normal.y < 1 - kLevel)
        return;
    auto* box = dynamic_cast<BoxCollider*>(hit->collider);
    if (!box || box->isTrigger)
        return;
    const Mat4 pose = box->GetTransform().LocalToWorldMatrix();
    const Vec3 up = glm::normalize(Vec3(pose[1]));
    const Vec3 side = Vec3(pose[0]), ahead = Vec3(pose[2]);
    if (up.y < 1 - kLevel || std::abs(side.y) > kLevel * glm::length(side) ||
        std::abs(ahead.y) > kLevel * glm::length(ahead)) {
        return;
    }
    const float top = Vec3(pose * Vec4(box->center + Vec3(0, box->size.y / 2, 0), 1)).y;
    if (std::abs(top - hit->point.y) > kOnTop || origin.y - top > length)
        return;
    box_ = box;
    hit_ = *hit;
    hit_.point.y = top;
    pose_ = pose;
    inverse_ = glm::inverse(pose);
    size_ = box->size;
    center_ = box->center;
}

bool FloorMemo::Recall(const Vec3& origin, float length, RaycastHit& hit) const {
    const BoxCollider* box = box_.Get();
    if (!box || !box->IsActiveAndEnabled() || box->isTrigger || box->size != size_ ||
        box->center != center_ || box->AttachedRigidbody()) {
        return false;
    }
    const float drop = origin.y - hit_.point.y;
    if (drop < kClear || drop > length)
        return false;
    const Vec3 local = Vec3(inverse_ * Vec4(origin, 1)) - center_;
    if (std::abs(local.x) > size_.x / 2 - kEdge || std::abs(local.z) > size_.z / 2 - kEdge)
        return false;
    if (box->GetTransform().LocalToWorldMatrix() != pose_)
        return false;
    hit = hit_;
    hit.point = Vec3(origin.x, hit_.point.y, origin.z);
    hit.distance = drop;
    return true;
}

}  // namespace bb
