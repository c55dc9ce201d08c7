// Bullet shapes for colliders: boxes, spheres, capsules and triangle meshes, scaled.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"

namespace bb::physics {
namespace {

// Floor for half extents and radii, so a box, sphere or capsule scaled to zero still gets a shape
// with some volume.
constexpr float kMinSize = 1e-3f;

// Rebuilds the mesh with the scale baked into the vertices. The index array and the shape point
// into meshVertices and meshIndices, so both are dropped before the vectors are cleared, and the
// vectors must stay unchanged while the new shape lives.
void BuildMesh(ColliderNode& n, const MeshCollider& m, const Vec3& scale) {
    n.shape.reset();  // a mesh shape is never shared with a compound
    n.meshArray.reset();
    n.meshVertices.clear();
    n.meshIndices.clear();
    for (const Vec3& v : m.vertices) {
        n.meshVertices.insert(n.meshVertices.end(), {v.x * scale.x, v.y * scale.y, v.z * scale.z});
    }
    const int count = static_cast<int>(m.vertices.size());
    // Indices left over after the last full triple count as bad too: 8 indices give two triangles
    // to check and a starting count of 2.
    size_t bad = m.triangles.size() % 3;
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        int a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++bad;
            continue;
        }
        n.meshIndices.insert(n.meshIndices.end(), {a, b, c});
    }
    if (bad > 0) {
        Log::Error("MeshCollider on '" + m.GetTransform().Path() + "': field 'triangles': " +
                   std::to_string(bad) + " triangles with indices out of range were left out");
    }
    n.volume = 0;
    // An empty shape instead of null lets the collider be attached like any other, and lets
    // BuildShape see it as already built.
    if (n.meshIndices.empty()) {
        n.shape = std::make_unique<btEmptyShape>();
        return;
    }
    n.meshArray = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(n.meshIndices.size() / 3), n.meshIndices.data(), 3 * sizeof(int), count,
        n.meshVertices.data(), 3 * sizeof(btScalar));
    n.shape = std::make_unique<btBvhTriangleMeshShape>(n.meshArray.get(), true);
}

}  // namespace

// A mesh is represented by its two sizes and its version; vertex data is not compared.
ShapeKey KeyOf(const ColliderNode& n) {
    const Collider& c = *n.collider;
    ShapeKey k;
    k.shape = c.Shape();
    k.center = c.center;
    if (n.isMesh) {
        const auto& m = static_cast<const MeshCollider&>(c);
        k.meshVertices = m.vertices.size();
        k.meshIndices = m.triangles.size();
        k.meshVersion = m.MeshVersion();
    }
    return k;
}

// Scale is not part of the key, so callers compare it separately.
bool KeyMatches(const ColliderNode& n) {
    if (n.isBox) {  // the common static case, without building a whole key
        const auto& b = static_cast<const BoxCollider&>(*n.collider);
        return b.size == n.key.shape.size && b.center == n.key.center;
    }
    return KeyOf(n) == n.key;
}

// A controller keeps an upright, unrotated shape, though its centre still follows the full
// transform.
btTransform WorldImpl::ColliderWorldPose(const ColliderNode& n) const {
    const Transform& t = n.collider->GetTransform();
    Vec3 p = t.TransformPoint(n.collider->center);
    return Pose(p, n.isController ? Quat(1, 0, 0, 0) : t.Rotation());
}

// Returns false when the existing shape still fits, and true after building a new one.
bool WorldImpl::BuildShape(ColliderNode& n) {
    const Collider& c = *n.collider;
    ShapeKey key = KeyOf(n);
    Vec3 scale = c.GetTransform().LossyScale();
    if (n.shape && key == n.key && scale == n.scale)
        return false;
    // A compound or collision object may still point at the old shape, so it is kept in deadShapes
    // instead of being freed here.
    if (n.shape && !n.isMesh)
        deadShapes.push_back(std::move(n.shape));
    n.key = key;
    n.scale = scale;
    // Mirroring does not matter to the symmetric shapes; BuildMesh gets the signed scale.
    const Vec3 s = glm::abs(scale);
    const ColliderShape& sh = key.shape;
    switch (sh.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 half = glm::max(glm::abs(sh.size) * s * 0.5f, Vec3(kMinSize));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin sits inside the box; thin boxes need a thinner one.
            box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
            n.volume = 8 * half.x * half.y * half.z;
            n.shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 2,
            // 3) becomes 1.5.
            float r = std::max(std::fabs(sh.radius) * std::max({s.x, s.y, s.z}), kMinSize);
            n.volume = 4.18879f * r * r * r;
            n.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ColliderShape::Kind::Capsule: {
            int d = std::clamp(sh.direction, 0, 2);
            float across = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
            float r = std::max(std::fabs(sh.radius) * across, kMinSize);
            // The height includes both caps: height 2 and radius 0.5 leave a cylinder of 1. A
            // height below the diameter leaves 0, which is a sphere.
            float cylinder = std::max(std::fabs(sh.height) * s[d], 2 * r) - 2 * r;
            n.volume = Math::Pi * r * r * cylinder + 4.18879f * r * r * r;
            if (d == 0) {
                n.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            } else if (d == 1) {
                n.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            } else {
                n.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            }
            break;
        }
        case ColliderShape::Kind::Mesh:
            BuildMesh(n, static_cast<const MeshCollider&>(c), scale);
            break;
    }
    return true;
}

}  // namespace bb::physics
