// Colliders: the shapes that collide, trigger and get hit by casts (box, sphere, capsule, mesh).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/scene/Component.h"
#include "platform/scene/StaticGeometry.h"

namespace bb {

class Rigidbody;
namespace physics {
struct ColliderNode;
struct WorldImpl;
}  // namespace physics

/// What a collider's shape is, in its object's local space before scale.
struct ColliderShape {
    enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 size{1};         // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2;     // capsule, end to end along `direction`
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
    bool operator==(const ColliderShape&) const = default;
};

/// Base of every collider. A collider on an object with a Rigidbody, or below one, is part of
/// that body; otherwise it is static and follows its transform. A disabled collider, or one on an
/// inactive object, is not in the world at all: it blocks, reports and gets hit by nothing.
/// Static solid colliders also hand their surface to navigation (StaticGeometrySource).
class Collider : public Behaviour, public StaticGeometrySource {
    BB_COMPONENT(Collider, Behaviour)
  public:
    bool isTrigger = false;
    Vec3 center{0};
    /// Off where another source gives navigation the same solid (a block map's own boxes).
    bool feedsNavigation = true;

    void SetIsTrigger(bool trigger) { isTrigger = trigger; }
    /// The rigid body this collider is part of, or nullptr when it is static or not in the world.
    Rigidbody* AttachedRigidbody() const;
    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void AppendStaticTriangles(std::vector<Vec3>& vertices,
                               std::vector<uint32_t>& indices) const override;

  protected:
    /// The surface in the object's local space, centre applied, before scale.
    virtual void AppendLocalTriangles(std::vector<Vec3>& vertices,
                                      std::vector<uint32_t>& indices) const;

    friend struct physics::WorldImpl;
    physics::ColliderNode* node_ = nullptr;
};

class BoxCollider : public Collider {
    BB_COMPONENT(BoxCollider, Collider)
  public:
    Vec3 size{1};
    ColliderShape Shape() const override;
};

class SphereCollider : public Collider {
    BB_COMPONENT(SphereCollider, Collider)
  public:
    float radius = 0.5f;
    ColliderShape Shape() const override;
};

class CapsuleCollider : public Collider {
    BB_COMPONENT(CapsuleCollider, Collider)
  public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    ColliderShape Shape() const override;
};

/// Triangles in the object's local space (three indices per triangle). Always static: on or
/// below a Rigidbody it still does not join the body, it only follows its transform.
class MeshCollider : public Collider {
    BB_COMPONENT(MeshCollider, Collider)
  public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;

    /// Replaces the mesh; the world picks it up before the next step or query.
    void SetTriangles(std::vector<Vec3> newVertices, const std::vector<uint32_t>& indices);
    ColliderShape Shape() const override;
    /// Bumped by SetTriangles, so the world knows to rebuild.
    uint32_t MeshVersion() const { return version_; }

  protected:
    void AppendLocalTriangles(std::vector<Vec3>& vertices,
                              std::vector<uint32_t>& indices) const override;

  private:
    uint32_t version_ = 0;
};

}  // namespace bb
