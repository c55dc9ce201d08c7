// The world as a whole: scene unload, mesh colliders, and static surfaces for navigation.
#include "platform/physics/PhysicsTestSupport.h"
#include "platform/scene/SceneTestSupport.h"

namespace bb::test {

using PhysicsScene = SceneTest;

// Checks the physics world across a scene change, and the triangles that colliders contribute as
// level geometry. The first test counts collision objects and reads contact logs before and after
// a load. The later ones look at a one-sided mesh in the simulation, then collect static triangles
// directly from colliders and check their winding, position and absence.
TEST_F(PhysicsScene, UnloadTakesTheSceneOutSilentlyAndKeepsPersistentBodies) {
    // Keeper has no position, so it sits at the origin inside Zone and enters it. Crate starts at
    // y 5, well above the top of the zone at 2, and hardly falls in three short frames.
    auto roots = Build(R"({"objects": [
      {"name": "Zone", "components": [{"type": "BoxCollider", "fields": {"size": [4, 4, 4], "isTrigger": true}},
                                      {"type": "PhysicsContactLog"}]},
      {"name": "Crate", "position": [0, 5, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
      {"name": "Keeper", "components": [{"type": "Rigidbody", "fields": {"isKinematic": true}},
                                        {"type": "SphereCollider"}, {"type": "PhysicsContactLog"}]}]})");
    GameObject* keeper = roots[2];
    engine->DontDestroyOnLoad(keeper);
    PhysicsWorld& world = PhysicsWorld::Of(*engine);
    Frames(3, 0.02);
    ASSERT_EQ(keeper->GetComponent<PhysicsContactLog>()->lines,
              (std::vector<std::string>{"enter:Zone"}));
    EXPECT_EQ(world.CollisionObjectCount(), 3);

    ASSERT_TRUE(engine->LoadSceneNow("Second"));
    // Only Keeper is left as soon as the load returns, with no frame needed to clear out the rest.
    EXPECT_EQ(world.CollisionObjectCount(), 1);
    Frames(3, 0.02);
    // The zone disappears while Keeper is inside it, yet no exit line may be added to the log.
    EXPECT_EQ(keeper->GetComponent<PhysicsContactLog>()->lines,
              (std::vector<std::string>{"enter:Zone"}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.gameObject, keeper);
}

using PhysicsSurfaces = PhysicsTest;

TEST_F(PhysicsSurfaces, MeshColliderIsSolidFromItsFrontFace) {
    // For the first triangle the edges (0, 0, 10) and (10, 0, 10) have the cross product (0, 100,
    // 0), which points up.
    GameObject* ground = Make("Ground", {0, 0, 0});
    // One quad at y = 0, wound so that its face points up.
    ground->AddComponent<MeshCollider>()->SetTriangles(
        {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
    GameObject* ball = Ball("Ball", {0, 2, 0});
    Steps(60);
    EXPECT_NEAR(Pos(ball).y, 0.25f, 0.05f);
    EXPECT_TRUE(Physics::Raycast({3, 5, 3}, {0, -1, 0}, 10));
    // From below the ray meets the back of the quad, which does not count as a hit.
    EXPECT_FALSE(Physics::Raycast({3, -5, 3}, {0, 1, 0}, 10));
}

TEST_F(PhysicsSurfaces, StaticSolidCollidersGiveClosedOutwardSurfaces) {
    GameObject* box = StaticBox("Box", {1, 2, 3}, {2, 1, 4});
    box->GetTransform().SetRotation(glm::angleAxis(0.5f, glm::normalize(Vec3(1, 2, 3))));
    box->GetTransform().SetLocalScale({1, 2, 1});
    GameObject* ball = Make("Sphere", {-4, 0, 0});
    ball->AddComponent<SphereCollider>()->center = {0, 1, 0};
    GameObject* pill = Make("Capsule", {8, 0, 0});
    pill->AddComponent<CapsuleCollider>()->direction = 0;

    for (GameObject* go : {box, ball, pill}) {
        SCOPED_TRACE(go->Name());
        std::vector<Vec3> v;
        std::vector<uint32_t> idx;
        go->GetComponent<Collider>()->AppendStaticTriangles(v, idx);
        ASSERT_FALSE(idx.empty());
        ASSERT_EQ(idx.size() % 3, 0u);
        if (go == box) {
            // Six sides of two triangles each, with three indices per triangle.
            EXPECT_EQ(idx.size(), 36u);
        }
        // All three shapes are convex, so a normal points outward exactly when it points away from
        // this centre. The collider's centre goes through the transform because the sphere's is
        // offset from its object.
        Vec3 middle = go->GetTransform().TransformPoint(go->GetComponent<Collider>()->center);
        for (size_t i = 0; i < idx.size(); i += 3) {
            Vec3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
            Vec3 n = glm::cross(b - a, c - a);
            // A collapsed triangle has almost no cross product, so its direction means nothing.
            if (glm::length(n) < 1e-6f)
                continue;  // pole slivers
            EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - middle), 0) << "triangle " << i / 3;
        }
    }
    // The world corner of the box is where the transform puts it.
    std::vector<Vec3> v;
    std::vector<uint32_t> idx;
    box->GetComponent<Collider>()->AppendStaticTriangles(v, idx);
    // Half of the size {2, 1, 4} in local space. The transform adds the scale, rotation and
    // position that the collider must have applied too.
    Vec3 corner = box->GetTransform().TransformPoint({1, 0.5f, 2});
    EXPECT_TRUE(std::any_of(v.begin(), v.end(),
                            [&](const Vec3& p) { return glm::distance(p, corner) < 1e-4f; }));
}

TEST_F(PhysicsSurfaces, TriggersBodiesAndDisabledCollidersAreNotLevelGeometry) {
    GameObject* zone = StaticBox("Zone", {0, 0, 0}, {1, 1, 1}, true);
    GameObject* crate = StaticBox("Crate", {0, 0, 0}, {1, 1, 1});
    // The body makes the crate a moving object, which excludes it although its collider is solid
    // and enabled.
    AddBody(crate);
    GameObject* off = StaticBox("Off", {0, 0, 0}, {1, 1, 1});
    off->GetComponent<Collider>()->SetEnabled(false);
    for (GameObject* go : {zone, crate, off}) {
        // Fresh lists for each object, because triangles are appended and an earlier object's
        // would hide the result.
        std::vector<Vec3> v;
        std::vector<uint32_t> idx;
        go->GetComponent<Collider>()->AppendStaticTriangles(v, idx);
        EXPECT_TRUE(idx.empty()) << go->Name();
    }
}

}  // namespace bb::test
