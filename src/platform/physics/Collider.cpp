// Collider components: their fields, their place in the world and their surface for navigation.
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/GameObject.h"

namespace bb {
namespace {

/// Box faces with outward winding (cross(v1 - v0, v2 - v0) points out of the box).
void AppendBox(const Vec3& center, const Vec3& size, std::vector<Vec3>& v,
               std::vector<uint32_t>& idx) {
    // The absolute value keeps a negative size from turning the faces inside out: size (-2, 4, 6)
    // gives half extents (1, 2, 3).
    const Vec3 h = glm::abs(size) * 0.5f;
    for (int k = 0; k < 3; ++k) {
        const int u = (k + 1) % 3, w = (k + 2) % 3;  // e_u x e_w = e_k
        for (float s : {1.0f, -1.0f}) {
            auto corner = [&](float a, float b) {
                Vec3 p = center;
                p[k] += s * h[k];
                p[u] += a * h[u];
                p[w] += b * h[w];
                return p;
            };
            // Taken before the four corners are pushed, so the indices below stay right when `v`
            // already holds other shapes. Faces share no vertices: a box adds 24 vertices and 36
            // indices.
            auto base = static_cast<uint32_t>(v.size());
            v.push_back(corner(-1, -1));
            v.push_back(corner(1, -1));
            v.push_back(corner(1, 1));
            v.push_back(corner(-1, 1));
            // The corners run from u towards w, so v0, v1, v2 turn about +e_k. That points outward
            // only on the positive side; the negative face swaps the last two indices of each
            // triangle.
            if (s > 0) {
                idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            } else {
                idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
            }
        }
    }
}

/// A coarse capsule (a sphere when `half` is 0) along axis `axis`, outward winding.
void AppendCapsule(const Vec3& center, float radius, float half, int axis, std::vector<Vec3>& v,
                   std::vector<uint32_t>& idx) {
    constexpr int kSegments = 8, kRingsPerCap = 3;
    auto base = static_cast<uint32_t>(v.size());
    // Rings from the top pole to the bottom pole; the equator is doubled across the cylinder.
    std::vector<std::pair<float, float>> rings;  // (ring radius, height)
    // With three steps the angle goes 0, 30, 60, 90 degrees from the pole, so ring radii are 0,
    // 0.5, 0.87 and 1 times `radius`. Both ends are included, which gives four rings per cap.
    for (int i = 0; i <= kRingsPerCap; ++i) {
        float a = Math::Pi * 0.5f * static_cast<float>(i) / kRingsPerCap;
        rings.emplace_back(radius * std::sin(a), half + radius * std::cos(a));
    }
    // Counts back down so that the heights keep falling, from the lower equator to the bottom
    // pole. With `half` 0 the two equators coincide and the strip between them has no area.
    for (int i = kRingsPerCap; i >= 0; --i) {
        float a = Math::Pi * 0.5f * static_cast<float>(i) / kRingsPerCap;
        rings.emplace_back(radius * std::sin(a), -half - radius * std::cos(a));
    }
    // Local frame: the capsule axis is "up"; (right, up, forward) keep the winding outward.
    const int up = std::clamp(axis, 0, 2), right = (up + 2) % 3, fwd = (up + 1) % 3;
    // Each ring, poles included, writes exactly kSegments vertices; the index arithmetic below
    // depends on that fixed stride.
    for (const auto& [r, y] : rings) {
        for (int j = 0; j < kSegments; ++j) {
            float phi = 2 * Math::Pi * static_cast<float>(j) / kSegments;
            Vec3 p = center;
            p[right] += r * std::cos(phi);
            p[up] += y;
            p[fwd] += r * std::sin(phi);
            v.push_back(p);
        }
    }
    for (uint32_t i = 0; i + 1 < rings.size(); ++i) {
        for (uint32_t j = 0; j < kSegments; ++j) {
            // The modulo closes the ring. With base 0, ring 0 and j = 7, a is 7 and b wraps to 0,
            // while c and d are 15 and 8 on the next ring down.
            uint32_t a = base + i * kSegments + j, b = base + i * kSegments + (j + 1) % kSegments;
            uint32_t c = a + kSegments, d = b + kSegments;
            idx.insert(idx.end(), {a, b, c, b, d, c});
        }
    }
}

}  // namespace

BB_REFLECT(Collider) {
    r.Field("isTrigger", &Collider::isTrigger);
    r.Field("center", &Collider::center);
}
BB_REFLECT(BoxCollider) {
    r.Field("size", &BoxCollider::size);
}
BB_REFLECT(SphereCollider) {
    r.Field("radius", &SphereCollider::radius);
}
BB_REFLECT(CapsuleCollider) {
    r.Field("radius", &CapsuleCollider::radius);
    r.Field("height", &CapsuleCollider::height);
    r.Field("direction", &CapsuleCollider::direction);
}
BB_REFLECT(MeshCollider) {
    r.Field("vertices", &MeshCollider::vertices);
    r.Field("triangles", &MeshCollider::triangles);
}

// Objects that are not live are left out, so a collider can be enabled and still have no node in
// the world.
void Collider::OnEnable() {
    if (GetGameObject().IsLive())
        physics::CurrentWorld().AddCollider(*this);
}

// Does nothing when there is no world. It does not check whether OnEnable added the collider, so
// RemoveCollider is also called for one that never joined.
void Collider::OnDisable() {
    if (auto* w = physics::CurrentWorldIfAny())
        w->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    OnDisable();
}

// Follows node, owner and body to the Rigidbody; a missing link anywhere on the way gives nullptr.
Rigidbody* Collider::AttachedRigidbody() const {
    auto* w = physics::CurrentWorldIfAny();
    if (!w || !node_)
        return nullptr;
    // Flushed before the owner is read, so the answer reflects pending changes. `node_` is tested
    // again afterwards because the earlier test says nothing about the state after the flush.
    w->Flush();
    if (!node_ || !node_->owner || !node_->owner->body)
        return nullptr;
    return node_->owner->body->rb;
}

void Collider::AppendStaticTriangles(std::vector<Vec3>& vertices,
                                     std::vector<uint32_t>& indices) const {
    // The Rigidbody is looked for in the scene hierarchy, not through `node_`, so this works for a
    // collider that has no node. Mesh colliders under a Rigidbody are skipped here too.
    if (isTrigger || !feedsNavigation || !IsActiveAndEnabled() || GetComponentInParent<Rigidbody>())
        return;
    std::vector<Vec3> local;
    std::vector<uint32_t> localIdx;
    AppendLocalTriangles(local, localIdx);
    const Mat4 m = GetTransform().LocalToWorldMatrix();
    // Local indices count from 0, so they are shifted past what other sources have already
    // appended: with 24 vertices present, local index 3 becomes 27.
    const auto base = static_cast<uint32_t>(vertices.size());
    for (const Vec3& p : local)
        vertices.emplace_back(m * Vec4(p, 1));
    for (uint32_t i : localIdx)
        indices.push_back(base + i);
}

void Collider::AppendLocalTriangles(std::vector<Vec3>& v, std::vector<uint32_t>& idx) const {
    const ColliderShape s = Shape();
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            AppendBox(center, s.size, v, idx);
            break;
        case ColliderShape::Kind::Sphere:
            // A sphere is a capsule with no cylinder; the axis chosen only decides where the poles
            // lie.
            AppendCapsule(center, std::fabs(s.radius), 0, 1, v, idx);
            break;
        case ColliderShape::Kind::Capsule: {
            // `height` includes both caps, so the cylinder's half length is height / 2 - r: height
            // 2 and radius 0.5 give 0.5. A height below the diameter would go negative and is held
            // at 0, which leaves a sphere.
            float r = std::fabs(s.radius);
            AppendCapsule(center, r, std::max(std::fabs(s.height) * 0.5f - r, 0.0f), s.direction, v,
                          idx);
            break;
        }
        // Adds nothing, since a shape of this kind carries no triangles; MeshCollider overrides
        // this method to supply them.
        case ColliderShape::Kind::Mesh:
            break;
    }
}

// Built afresh from the current fields on each call. Members that do not belong to the kind keep
// their defaults, so comparing two box shapes comes down to their sizes.
ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size;
    return s;
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius;
    return s;
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

// Holds only the kind, so any two mesh shapes compare equal; a changed mesh shows in MeshVersion
// instead.
ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    return s;
}

void MeshCollider::SetTriangles(std::vector<Vec3> newVertices,
                                const std::vector<uint32_t>& indices) {
    vertices = std::move(newVertices);
    triangles.assign(indices.begin(), indices.end());
    // Bumped even if the new mesh equals the old one. Writing to the public `vertices` or
    // `triangles` directly leaves the version as it was.
    ++version_;
}

void MeshCollider::AppendLocalTriangles(std::vector<Vec3>& v, std::vector<uint32_t>& idx) const {
    const auto base = static_cast<uint32_t>(v.size());
    const auto count = static_cast<int>(vertices.size());
    // Every vertex is copied, used or not, so that a mesh index maps to the output by adding
    // `base` alone.
    for (const Vec3& p : vertices)
        v.push_back(p + center);
    // One or two leftover indices at the end are ignored: 7 indices make 2 triangles. Adding to
    // `i` rather than subtracting from the unsigned size keeps an empty list from wrapping around.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // A triangle with any index out of range is dropped whole and the rest of the mesh is
        // kept.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
            continue;
        idx.insert(idx.end(), {base + static_cast<uint32_t>(a), base + static_cast<uint32_t>(b),
                               base + static_cast<uint32_t>(c)});
    }
}

}  // namespace bb
