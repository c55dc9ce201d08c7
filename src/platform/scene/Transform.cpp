// World and local poses, reparenting and child lookups.
#include "platform/scene/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace bb {

// Stores each pose relative to the parent and works out world values on demand by walking the
// parent links; nothing is cached, so a change to an ancestor shows in the next call. World
// setters go the other way: they turn a world value into the parent's space and store it in the
// local fields. SetParent keeps parent_ and the parent's children_ in step, and the lookups walk
// that tree.
BB_REFLECT(Transform) {}

// Goes from the innermost rotation outwards, putting each ancestor on the left, so that the root's
// rotation is applied last.
Quat Transform::Rotation() const {
    Quat q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_)
        q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(const Quat& q) {
    Quat n = glm::normalize(q);
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * n) : n;
}

Mat4 Transform::LocalToWorldMatrix() const {
    // Applied right to left: scale, then rotation, then translation. With scale 2, no rotation and
    // position (5,0,0), the local point (1,0,0) becomes (7,0,0) in the parent's space.
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

Mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vec3 Transform::Position() const {
    if (!parent_)
        return localPosition_;
    return Vec3(parent_->LocalToWorldMatrix() * Vec4(localPosition_, 1));
}

void Transform::SetPosition(const Vec3& p) {
    localPosition_ = parent_ ? Vec3(parent_->WorldToLocalMatrix() * Vec4(p, 1)) : p;
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies per axis and ignores rotations, so under a rotated, unevenly scaled ancestor it only
// approximates the real world scale.
Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_)
        s *= p->localScale_;
    return s;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(LocalToWorldMatrix() * Vec4(p, 1));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(WorldToLocalMatrix() * Vec4(p, 1));
}
Vec3 Transform::TransformDirection(const Vec3& d) const {
    return Rotation() * d;
}
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
    return glm::inverse(Rotation()) * d;
}

void Transform::Translate(const Vec3& delta, Space space) {
    // Self turns the delta by the rotation but does not scale it, so its length stays in world
    // units.
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& euler, Space space) {
    Quat r = Math::Euler(euler);
    if (space == Space::Self) {
        localRotation_ = glm::normalize(localRotation_ * r);
    } else {
        SetRotation(r * Rotation());
    }
}

void Transform::LookAt(const Vec3& point, const Vec3& worldUp) {
    Vec3 d = point - Position();
    // A point at the object's own position gives no direction to face, so the rotation is kept.
    if (glm::length(d) > 1e-6f)
        SetRotation(Math::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this)
        return;
    if (parent && parent->IsChildOf(*this))
        return;  // would make a cycle
    // Read before the links change, because these values are worked out through the old parent.
    Vec3 wp = Position();
    Quat wr = Rotation();
    Vec3 ws = LossyScale();
    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    }
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1);
        // World scale 6 under a parent scale of 2 gives 3; an axis where the parent's scale is 0
        // takes the world scale as it is, avoiding a division by zero.
        localScale_ =
            Vec3(ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y, ps.z ? ws.z / ps.z : ws.z);
    }
    GameObject& go = GetGameObject();
    if (parent_ && parent_->GetGameObject().Set() != go.Set() && go.IsLive() &&
        parent_->GetGameObject().IsLive()) {
        // Children share their root's fate across scene loads.
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->GetGameObject().set_ = parent_->GetGameObject().Set();
            for (Transform* c : t->children_)
                stack.push_back(c);
        }
    }
    // Without a parent there is nothing above to switch the object off, so a root passes true.
    go.RefreshActiveInHierarchy(parent_ ? parent_->GetGameObject().ActiveInHierarchy() : true);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::SiblingIndex() const {
    if (!parent_)
        return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// Walks one name per step and takes the first child that matches, without trying later namesakes.
// Empty parts are skipped, so "/UI//WinScreen" finds the same as "UI/WinScreen", and an empty path
// returns this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty())
            continue;
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->GetGameObject().Name() == part) {
                next = c;
                break;
            }
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

// Starts at this transform, so each one counts as its own child. SetParent uses it to refuse a
// parent from its own subtree.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor)
            return true;
    }
    return false;
}

std::string Transform::Path() const {
    std::string path = GetGameObject().Name();
    for (const Transform* p = parent_; p; p = p->parent_)
        path = p->GetGameObject().Name() + "/" + path;
    return path;
}

}  // namespace bb
