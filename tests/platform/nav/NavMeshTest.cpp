// Navigation mesh building: bad input, either winding, what the scene gives, when it is built.
#include "platform/core/Log.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavTestSupport.h"
#include "platform/physics/BlockMapColliders.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/BlockMap.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {

namespace {
// A 10 x 10 floor at y = 0, as two triangles wound either way.
void Quad(bool clockwise, std::vector<Vec3>& v, std::vector<uint32_t>& i) {
    v = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    i = clockwise ? std::vector<uint32_t>{0, 2, 1, 0, 3, 2}
                  : std::vector<uint32_t>{0, 1, 2, 0, 2, 3};
}
}  // namespace

TEST(NavMeshBuild, ReportsWhyItCannotBuild) {
    std::vector<Vec3> v;
    std::vector<uint32_t> idx;
    Quad(false, v, idx);
    NavBuildSettings zeroCell;
    zeroCell.cellSize = 0;
    const std::vector<Vec3> wall = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
    struct Case {
        const char* name;
        std::vector<Vec3> vertices;
        std::vector<uint32_t> indices;
        NavBuildSettings settings;
        const char* error;
    };
    for (const Case& c : {Case{"bad setting", v, idx, zeroCell, "cellSize"},
                          Case{"no triangles", v, {}, {}, "no triangles"},
                          Case{"index out of range", v, {0, 1, 9}, {}, "index 9"},
                          Case{"only steep faces", wall, {0, 1, 2}, {}, "no walkable surface"}}) {
        SCOPED_TRACE(c.name);
        NavMesh mesh;
        EXPECT_FALSE(mesh.Build(c.vertices, c.indices, c.settings));
        EXPECT_FALSE(mesh.IsBuilt());
        EXPECT_NE(mesh.LastError().find(c.error), std::string::npos) << mesh.LastError();
    }
}

TEST(NavMeshBuild, FloorIsWalkableWhicheverWayItWinds) {
    for (bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        std::vector<Vec3> v;
        std::vector<uint32_t> idx;
        Quad(clockwise, v, idx);
        NavMesh mesh;
        ASSERT_TRUE(mesh.Build(v, idx, {})) << mesh.LastError();
        Vec3 at;
        ASSERT_TRUE(mesh.SamplePosition(Vec3(1, 0.5f, 1), 1, at));
        EXPECT_NEAR(at.y, 0, 0.01f);  // not a cell above: Recast rounds span tops up
        // The edge is cut back by the agent radius.
        EXPECT_FALSE(mesh.SamplePosition(Vec3(4.9f, 0, 0), 0.2f, at));
        std::vector<Vec3> corners;
        EXPECT_EQ(mesh.CalculatePath(Vec3(-3, 0, -3), Vec3(3, 0, 3), corners),
                  NavPathStatus::Complete);
        EXPECT_NEAR(PathLength(corners), glm::distance(Vec3(-3, 0, -3), Vec3(3, 0, 3)), 0.05f);
    }
}

using NavScene = NavTest;

TEST_F(NavScene, LeavesOutInactiveAndBrokenGeometry) {
    Floor(-10, -10, 10, 10);
    GameObject* hidden = Box(Vec3(-0.5f, 0, -8), Vec3(0.5f, 2, 8), "HiddenWall");
    hidden->SetActive(false);
    GameObject* broken = Box(Vec3(-0.5f, 0, -8), Vec3(0.5f, 2, 8), "BrokenWall");
    broken->GetComponent<NavTestBox>()->broken = true;
    LogCapture log;
    ASSERT_TRUE(Nav().Build({}));
    EXPECT_TRUE(log.ContainsPart("BrokenWall"));
    std::vector<Vec3> corners;
    ASSERT_EQ(Nav().Mesh().CalculatePath(Vec3(-4, 0, 0), Vec3(4, 0, 0), corners),
              NavPathStatus::Complete);
    EXPECT_NEAR(PathLength(corners), 8, 0.05f);  // straight through where the walls would be
}

TEST_F(NavScene, AgentWaitsForTheMeshAndLosesItAtSceneUnload) {
    LogCapture log;
    NavMeshAgent* agent = Agent(Vec3(-4, 0, 0));
    EXPECT_TRUE(agent->SetDestination(Vec3(4, 0, 0)));
    Frames(2);  // the lazy build finds nothing to build from
    EXPECT_FALSE(Nav().HasMesh());
    EXPECT_TRUE(log.ContainsPart("no triangles"));
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->PathPending());
    EXPECT_NEAR(agent->RemainingDistance(), 8, 1e-4f);  // straight, while pending
    EXPECT_EQ(agent->DesiredVelocity(), Vec3(0));

    Floor(-10, -10, 10, 10);
    ASSERT_TRUE(Nav().Rebuild());
    EXPECT_TRUE(agent->IsOnNavMesh());
    Seconds(3);
    EXPECT_LT(Flat(agent->GetTransform().Position(), Vec3(4, 0, 0)), 0.1f);

    Nav().BeforeSceneUnload();
    EXPECT_FALSE(Nav().HasMesh());
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(Nav().AgentCount(), 0);
}

TEST_F(NavScene, CrowdGrowsForManyAgents) {
    Floor(-12, -12, 12, 12);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 40; ++i) {  // more than the first crowd holds
        Vec3 at(-10 + 2.5f * static_cast<float>(i % 8), 0, -10 + 2.5f * static_cast<float>(i / 8));
        agents.push_back(Agent(at));
        agents.back()->SetDestination(at + Vec3(0, 0, 1.5f));
    }
    Seconds(2);
    EXPECT_EQ(Nav().AgentCount(), 40);
    for (NavMeshAgent* a : agents) {
        EXPECT_LT(Flat(a->GetTransform().Position(), a->Destination()), 0.1f);
    }
}

TEST_F(NavScene, SurfaceFromSceneDataBuildsWithItsSettings) {
    auto roots = engine->Loader().BuildFromText(R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0],
       "components": [{"type": "NavTestBox", "fields": {"size": [20, 1, 8]}}]},
      {"name": "Nav", "components": [{"type": "NavMeshSurface",
        "fields": {"cellSize": 0.25, "agentRadius": 0.3, "agentMaxSlope": 30}}]},
      {"name": "Walker", "position": [-6, 0, 0], "components": [{"type": "NavMeshAgent",
        "fields": {"speed": 2, "stoppingDistance": 1, "updateRotation": false, "autoBraking": false,
                   "acceleration": 20, "angularSpeed": 90, "radius": 0.4, "height": 1.5,
                   "updatePosition": true}}]}]})",
                                                "nav.json");
    engine->AddToScene(roots);
    auto* agent = roots[2]->GetComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent->speed, 2);
    EXPECT_FLOAT_EQ(agent->acceleration, 20);
    EXPECT_FALSE(agent->autoBraking);
    EXPECT_FALSE(agent->updateRotation);
    Frames(1);  // the surface's start asks; the build runs in the frame's navigation step
    ASSERT_TRUE(Nav().HasMesh());
    EXPECT_FLOAT_EQ(Nav().Settings().cellSize, 0.25f);
    EXPECT_FLOAT_EQ(Nav().Settings().agentRadius, 0.3f);
    EXPECT_TRUE(agent->IsOnNavMesh());
    agent->SetDestination(Vec3(6, 0, 0));
    Seconds(1);
    EXPECT_NEAR(glm::length(agent->Velocity()), 2, 0.1f);
    Seconds(6);
    EXPECT_NEAR(Flat(agent->GetTransform().Position(), Vec3(6, 0, 0)), 1, 0.1f);
}

// Ground three blocks deep, a wall across it with a gate two blocks wide, and a roof three
// blocks thick floating two above the ground, with colliders as a level has them.
TEST_F(NavScene, ABlockMapIsSolidThroughAndKeepsItsWaysOpen) {
    PhysicsWorld::Of(*engine);
    const std::string open = "..........\n";
    std::string text = "size 10 8 10\npalette S stone\nlayer 0-2 fill S\nlayer 3-4\n";
    for (int z = 9; z >= 0; --z)
        text += z == 5 ? "SSSS..SSSS\n" : open;
    text += "layer 5-7\n";
    for (int z = 9; z >= 0; --z)
        text += z <= 3 ? "......SSSS\n" : open;
    GameObject* level = engine->CreateObject("Level");
    level->SetActive(false);
    level->AddComponent<BlockMap>()->LoadText(text, "yard");
    level->AddComponent<BlockMapColliders>();
    level->SetActive(true);
    Frames(1);
    ASSERT_TRUE(Nav().Build({}));
    const NavMesh& mesh = Nav().Mesh();

    Vec3 at;
    // No floor inside the ground under the level, nor inside the roof.
    EXPECT_FALSE(mesh.SamplePosition(Vec3(2, 0.6f, 8), 1, at)) << at.y;
    EXPECT_FALSE(mesh.SamplePosition(Vec3(8, 5.6f, 1.5f), 1, at)) << at.y;
    // The ground under the roof is walked on, and the way round the wall goes through the gate.
    ASSERT_TRUE(mesh.SamplePosition(Vec3(8, 3.2f, 1.5f), 0.5f, at));
    EXPECT_NEAR(at.y, 3, 0.05f);
    std::vector<Vec3> corners;
    EXPECT_EQ(mesh.CalculatePath(Vec3(2, 3, 2), Vec3(8, 3, 1.5f), corners),
              NavPathStatus::Complete);
    ASSERT_EQ(mesh.CalculatePath(Vec3(2, 3, 2), Vec3(2, 3, 8), corners), NavPathStatus::Complete);
    bool throughTheGate = false;
    for (size_t i = 1; i < corners.size(); ++i) {
        const Vec3 a = corners[i - 1], b = corners[i];
        if ((a.z - 5.5f) * (b.z - 5.5f) <= 0) {
            const float x = a.x + (b.x - a.x) * (5.5f - a.z) / (b.z - a.z);
            throughTheGate = x > 4.2f && x < 5.8f;
        }
    }
    EXPECT_TRUE(throughTheGate);
    // A destination deep in the blocks (a gate set into a hill) still leads toward it.
    ASSERT_EQ(mesh.CalculatePath(Vec3(2, 3, 2), Vec3(2, -4, 8), corners), NavPathStatus::Partial);
    EXPECT_LT(Flat(corners.back(), Vec3(2, 0, 8)), 0.5f);
}

}  // namespace bb::test
