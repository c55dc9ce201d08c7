// The physics world of an engine: steps Bullet at each fixed step and keeps it in line with
// the scene's colliders, bodies, controllers and joints.
//
// Each step: pending additions are made, bodies and colliders pick up transform and field
// changes, Bullet steps once by the fixed step, dynamic bodies write their poses back, and the
// contacts that began or ended are delivered (trigger enter/exit, collision enter) to the
// behaviours of both objects. Removal is immediate: a collider that is disabled, hidden or
// destroyed leaves the world at once, and the triggers it was inside of get their exit then.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Math.h"
#include "platform/scene/Engine.h"

namespace bb {

namespace physics {
struct WorldImpl;
}

class PhysicsWorld : public EngineSystem {
  public:
    static constexpr int LayerCount = 32;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    /// The engine's physics world, added to it on first use.
    static PhysicsWorld& Of(Engine& engine);
    /// The engine's physics world if it has one yet.
    static PhysicsWorld* Find(Engine& engine);

    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);
    /// Layers (0..31) collide, trigger and block controllers unless told otherwise here.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// Triggers at or below `root` and the other colliders there form no pairs, so they tell
    /// each other nothing and cost no tests: a creature's hit zones inside its own body. Solid
    /// parts still collide with each other, and every part meets the rest of the world as
    /// before. Called before the parts first step, it changes nothing else.
    void QuietTriggersWithin(GameObject& root);

    /// Objects Bullet holds now (bodies, static colliders, controllers), for tests and figures.
    int CollisionObjectCount() const;
    int ConstraintCount() const;

    void FixedStep(float dt) override;
    void BeforeSceneUnload() override;

    physics::WorldImpl& Impl() { return *impl_; }

  private:
    std::unique_ptr<physics::WorldImpl> impl_;
};

}  // namespace bb
