// A narrow-phase test that only tells whether two convex shapes overlap (and roughly how far
// apart they are when not): all a trigger, or an overlap query, needs to know.
#pragma once

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

namespace bb::physics {

/// Writes at most one point to its manifold: its distance is the gap between the shapes (a
/// lower bound where boxes meet corner to corner), or a depth of at least their margins when
/// they overlap. The point and normal are indicative only.
class OverlapAlgorithm : public btActivatingCollisionAlgorithm {
  public:
    OverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                     const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b);
    ~OverlapAlgorithm() override;
    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* out) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
    };

  private:
    btPersistentManifold* manifold_ = nullptr;
    bool own_ = false;
};

}  // namespace bb::physics
