// Level 4's enderman: its patrol crosses the camp through a pillager's sight line, and a teleport
// sets it down on the mesh, clear of every firing line.
#include <algorithm>
#include <vector>

#include "archery/ArcheryTestSupport.h"
#include "bot/AutoPlaySight.h"
#include "enemies/AICharacterControl.h"
#include "enemies/Enderman.h"
#include "enemies/EnemyShoot.h"
#include "flow/LevelTestSupport.h"
#include "flow/SceneVocabulary.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace bb::test {
namespace {

// Steps level 4's enderman through its patrol and a teleport, and casts rays from the step-out eye
// to each pillager's head to tell whether it is in the way. On patrol it must block such a line at
// some moment; after a teleport it must block none. SetUp opens the level and collects the
// enderman and the enemies that carry EnemyShoot, which both tests then use.
class Level4Enderman : public ArcheryTest {
  protected:
    void SetUp() override {
        ArcheryTest::SetUp();
        Open(Scenes::LevelScene(4));
        GameObject* found = GameObject::FindWithTag(Tags::Enderman);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // enderman without checking it again.
        ASSERT_NE(found, nullptr);
        enderman = found;
        for (GameObject* enemy : GameObject::FindGameObjectsWithTag(Tags::Enemy)) {
            if (enemy->GetComponent<EnemyShoot>())
                pillagers.push_back(enemy);
        }
        // With no pillagers, the check for clear lines after a teleport would pass without having
        // cast a ray.
        ASSERT_FALSE(pillagers.empty());
    }
    /// Whether the enderman stands on the line from the step-out eye to this pillager's head.
    bool InTheWay(GameObject& pillager) {
        const Vec3 point = BotSight::ZonePoint(*TaggedPart(pillager.GetTransform(), Tags::Head));
        const Vec3 eye = Button().AimCoords->Position();
        // All hits on the line are searched, not just the nearest, so the enderman counts even
        // when something else stands in front of it.
        for (const RaycastHit& hit :
             Physics::RaycastAll(eye, point - eye, glm::length(point - eye))) {
            if (hit.gameObject == enderman)
                return true;
        }
        return false;
    }

    GameObject* enderman = nullptr;
    std::vector<GameObject*> pillagers;
};

TEST_F(Level4Enderman, ItsPatrolReachesEveryWaypointAndCrossesAPillagersSightLine) {
    const auto& ways = enderman->GetComponent<AICharacterControl>()->Waypoints;
    ASSERT_GE(ways.size(), 2u);
    std::vector<bool> reached(ways.size(), false);
    bool crossed = false;
    float lowest = enderman->GetTransform().Position().y;
    // The patrol gets 2400 frames, 40 seconds, to do both things. The flags stay set once raised,
    // so the waypoints and the crossing may come in any order.
    for (int frame = 0; frame < 40 * 60; ++frame) {
        Frames(1);
        const Vec3 at = enderman->GetTransform().Position();
        lowest = std::min(lowest, at.y);
        for (size_t i = 0; i < ways.size(); ++i) {
            const Vec3 way = ways[i]->GetTransform().Position();
            // Height is left out, so a waypoint set above or below the ground can still be
            // reached. Being 0.6 off in both x and z is about 0.85 away and counts.
            reached[i] = reached[i] || glm::length(Vec2(at.x - way.x, at.z - way.z)) < 1.0f;
        }
        for (GameObject* pillager : pillagers)
            crossed = crossed || InTheWay(*pillager);
        if (crossed && std::find(reached.begin(), reached.end(), false) == reached.end())
            break;
    }
    for (size_t i = 0; i < ways.size(); ++i)
        EXPECT_TRUE(reached[i]) << ways[i]->Name();
    EXPECT_TRUE(crossed);
    EXPECT_GT(lowest, -0.1f) << "walks on the ground";
}

TEST_F(Level4Enderman, ATeleportLandsItOnTheMeshClearOfEveryFiringLine) {
    enderman->GetComponent<Enderman>()->Teleport();
    Frames(2);
    // The spot is read after the jump, so the landing is compared with where the teleporter stands
    // by then.
    const Vec3 spot = GameObject::Find(Names::EndermanTeleporter)->GetTransform().Position();
    EXPECT_LT(glm::length(enderman->GetTransform().Position() - spot), 0.5f);
    EXPECT_TRUE(enderman->GetComponent<NavMeshAgent>()->IsOnNavMesh());
    for (GameObject* pillager : pillagers)
        EXPECT_FALSE(InTheWay(*pillager)) << pillager->Name();
}

}  // namespace
}  // namespace bb::test
