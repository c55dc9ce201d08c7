// A block map with BlockMapColliders is solid where its blocks are and open over water.
#include <gtest/gtest.h>

#include "BuildPaths.h"
#include "platform/core/Assets.h"
#include "platform/physics/BlockMapColliders.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlockMap.h"

namespace bb {

// Drops a ray and then a sphere onto one corner of a loaded block map, so both the queries and the
// simulation have to find the colliders made from its blocks. The asset root is shared state: it
// points at the fixtures while the map loads and goes back to the source assets at the end.
TEST(BlockMapColliders, MapBlocksStopRaysAndFallingBodies) {
    Assets::SetRoot(std::string(BLOCKBOW_TEST_FIXTURES) + "/render");
    {
        Engine engine;
        PhysicsWorld::Of(engine);
        GameObject* level = engine.CreateObject("Level");
        // Inactive until the map name is set and both components are there, so neither starts with
        // half its setup.
        level->SetActive(false);
        level->AddComponent<BlockMap>()->map = "yard.map";
        auto* colliders = level->AddComponent<BlockMapColliders>();
        level->SetActive(true);
        for (int i = 0; i < 2; ++i)
            engine.RunOneFrame(1.0 / 60);
        ASSERT_GT(colliders->ColliderCount(), 0);

        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vec3(0.5f, 10, 0.5f), Vec3(0, -1, 0), 20, hit));
        EXPECT_NEAR(hit.point.y, 2.0f, 1e-3);  // the grass top of the corner column

        GameObject* ball = engine.CreateObject("Ball");
        ball->SetActive(false);
        ball->GetTransform().SetPosition(Vec3(0.5f, 6, 0.5f));
        ball->AddComponent<SphereCollider>()->radius = 0.25f;
        ball->AddComponent<Rigidbody>();
        ball->SetActive(true);
        for (int i = 0; i < 180; ++i)
            engine.RunOneFrame(1.0 / 60);
        // The surface is at 2 and the radius is 0.25, so the centre rests at 2.25.
        EXPECT_NEAR(ball->GetTransform().Position().y, 2.25f, 0.05f);  // resting on the ground
    }
    Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
}

}  // namespace bb
