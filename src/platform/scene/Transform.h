// Position, rotation and scale of an object, relative to its parent, and the object tree.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace bb {

enum class Space { World, Self };

/// Every object has exactly one, created with it; it cannot be removed.
class Transform : public Component {
    BB_COMPONENT(Transform, Component)
  public:
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) { localScale_ = s; }
    Vec3 LocalEulerAngles() const { return Math::ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& e) { localRotation_ = Math::Euler(e); }

    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return Math::ToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Math::Euler(e)); }
    Vec3 LossyScale() const;
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 Forward() const { return Rotation() * Math::Forward; }
    Vec3 Right() const { return Rotation() * Math::Right; }
    Vec3 Up() const { return Rotation() * Math::Up; }
    /// Turns so that forward points along `forward`.
    void SetForward(const Vec3& forward) { SetRotation(Math::LookRotation(forward)); }

    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 InverseTransformDirection(const Vec3& d) const;

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = Math::Up);
    void LookAt(const Transform& target, const Vec3& worldUp = Math::Up) {
        LookAt(target.Position(), worldUp);
    }

    Transform* Parent() const { return parent_; }
    /// Reparents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int SiblingIndex() const;
    /// Child by slash path ("UI/WinScreen"), inactive ones included; nullptr when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    /// Slash path from the root of the tree, for messages.
    std::string Path() const;

  private:
    friend class GameObject;
    friend class Engine;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace bb
