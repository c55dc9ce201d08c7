// Overlap-only narrow phase: a separating-axis test for two boxes, GJK for other convex pairs.
#include "platform/physics/OverlapAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <cmath>

namespace bb::physics {
namespace {

struct Gap {
    btScalar distance;
    btVector3 normalOnB;  // from b towards a
    btVector3 pointOnB;
};

/// Separating axes of two boxes (the three faces of each and the nine edge crossings), worked in
/// a's frame: the largest separation is the gap where they are apart and the shallowest
/// overlap where not. Beyond `far` any one axis settles it.
Gap BoxBox(const btBoxShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb,
           btScalar far) {
    const btVector3 ha = a.getHalfExtentsWithMargin();
    const btVector3 hb = b.getHalfExtentsWithMargin();
    const btMatrix3x3& ba = ta.getBasis();
    const btMatrix3x3 r = ba.transposeTimes(tb.getBasis());  // b's axes as columns, in a's frame
    const btVector3 t = (tb.getOrigin() - ta.getOrigin()) * ba;
    btMatrix3x3 absR;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            absR[i][j] = std::fabs(r[i][j]) + 1e-6f;  // keeps near-parallel edge axes sound
    }
    btScalar best = -SIMD_INFINITY;
    btVector3 bestAxis(0, 1, 0);  // in a's frame
    auto consider = [&](btScalar along, btScalar extents, btScalar length, const btVector3& axis) {
        const btScalar sep = (std::fabs(along) - extents) / length;
        if (sep > best) {
            best = sep;
            bestAxis = along > 0 ? -axis : axis;  // from b towards a
        }
        return sep > far;
    };
    const btVector3 unit[3] = {btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1)};
    for (int i = 0; i < 3; ++i) {
        const btScalar rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (consider(t[i], ha[i] + rb, 1, unit[i]))
            return {best, ba * bestAxis, tb.getOrigin()};
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        const btVector3 axis(r[0][j], r[1][j], r[2][j]);
        if (consider(t.dot(axis), ra + hb[j], 1, axis))
            return {best, ba * bestAxis, tb.getOrigin()};
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // a's axis i crossed with b's axis j.
            const btVector3 axis = unit[i].cross(btVector3(r[0][j], r[1][j], r[2][j]));
            const btScalar length = axis.length();
            if (length < 1e-4f)
                continue;  // parallel edges: the face axes cover them
            const btScalar ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const btScalar rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            if (consider(t.dot(axis), ra + rb, length, axis / length))
                return {best, ba * bestAxis, tb.getOrigin()};
        }
    }
    return {best, ba * bestAxis, (ta.getOrigin() + tb.getOrigin()) * 0.5f};
}

Gap Convex(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
           const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    const btScalar margins = a.getMargin() + b.getMargin();
    const btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, r)) {
        // Witnesses are in world space, on the cores.
        btVector3 normal = r.witnesses[0] - r.witnesses[1];
        normal = normal.length2() > SIMD_EPSILON ? normal.normalized() : btVector3(0, 1, 0);
        return {r.distance - margins, normal, r.witnesses[1] + normal * b.getMargin()};
    }
    // The cores meet: the shapes overlap by at least their margins.
    btVector3 normal = ta.getOrigin() - tb.getOrigin();
    normal = normal.length2() > SIMD_EPSILON ? normal.normalized() : btVector3(0, 1, 0);
    return {-std::max<btScalar>(margins, 0.01f), normal, (ta.getOrigin() + tb.getOrigin()) * 0.5f};
}

}  // namespace

OverlapAlgorithm::OverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                   const btCollisionObjectWrapper* a,
                                   const btCollisionObjectWrapper* b)
    : btActivatingCollisionAlgorithm(ci, a, b), manifold_(ci.m_manifold) {}

OverlapAlgorithm::~OverlapAlgorithm() {
    if (own_ && manifold_)
        m_dispatcher->releaseManifold(manifold_);
}

void OverlapAlgorithm::processCollision(const btCollisionObjectWrapper* a,
                                        const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                                        btManifoldResult* out) {
    if (!manifold_) {
        manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
        own_ = true;
    }
    out->setPersistentManifold(manifold_);
    if (own_)
        manifold_->clearManifold();  // one fresh point each time, nothing to keep
    const auto* sa = static_cast<const btConvexShape*>(a->getCollisionShape());
    const auto* sb = static_cast<const btConvexShape*>(b->getCollisionShape());
    const btTransform& ta = a->getWorldTransform();
    const btTransform& tb = b->getWorldTransform();
    const Gap gap =
        sa->getShapeType() == BOX_SHAPE_PROXYTYPE && sb->getShapeType() == BOX_SHAPE_PROXYTYPE
            ? BoxBox(*static_cast<const btBoxShape*>(sa), ta, *static_cast<const btBoxShape*>(sb),
                     tb, manifold_->getContactBreakingThreshold())
            : Convex(*sa, ta, *sb, tb);
    out->addContactPoint(gap.normalOnB, gap.pointOnB, gap.distance);
}

void OverlapAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (own_ && manifold_)
        manifolds.push_back(manifold_);
}

btCollisionAlgorithm* OverlapAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
    const btCollisionObjectWrapper* b) {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(OverlapAlgorithm));
    return new (mem) OverlapAlgorithm(ci, a, b);
}

}  // namespace bb::physics
