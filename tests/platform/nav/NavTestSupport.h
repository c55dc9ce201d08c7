// Shared setup for navigation tests: box-shaped level geometry and a small level builder.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/StaticGeometry.h"

namespace bb::test {

/// An axis-aligned solid box of `size`, centred on its object.
class NavTestBox : public Component, public StaticGeometrySource {
    BB_COMPONENT(NavTestBox, Component)
  public:
    Vec3 size{1};
    bool broken = false;  // gives an index past its vertices
    void AppendStaticTriangles(std::vector<Vec3>& vertices,
                               std::vector<uint32_t>& indices) const override;
};

class NavTest : public ::testing::Test {
  protected:
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();

    /// A new empty engine, for the next case of a table.
    void Fresh() {
        engine.reset();
        engine = std::make_unique<Engine>();
    }
    NavigationSystem& Nav() { return NavigationSystem::Of(*engine); }
    /// A box spanning `min` to `max`.
    GameObject* Box(const Vec3& min, const Vec3& max, const std::string& name = "Box");
    /// A flat floor whose top is at y = 0, from (x0, z0) to (x1, z1).
    GameObject* Floor(float x0, float z0, float x1, float z1) {
        return Box(Vec3(x0, -1, z0), Vec3(x1, 0, z1), "Floor");
    }
    NavMeshAgent* Agent(const Vec3& at, const std::string& name = "Walker");
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->RunOneFrame(1.0 / 60);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60)); }
};

/// Horizontal distance.
inline float Flat(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace bb::test
