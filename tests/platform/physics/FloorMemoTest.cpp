// The floor memo answers a downward cast only where the cast would meet the same face, and gives
// what the cast gives.
#include "platform/physics/FloorMemo.h"

#include <functional>

#include "platform/physics/PhysicsTestSupport.h"

namespace bb::test {
namespace {

// Checks FloorMemo against real downward casts. SetUpFloor casts onto a slab and hands the hit to
// Remember; the tests then ask Recall. Over the same unchanged top it must agree with a new cast,
// and it must refuse once the origin leaves that top's reach or the slab changes. Floors of other
// kinds must be refused even straight after Remember. One length serves for casting, remembering
// and recalling alike.
constexpr float kLength = 0.12f;

class FloorMemoTest : public PhysicsTest {
  protected:
    /// A 4 x 1 x 4 slab whose top is at y = 1, turned about the vertical, and a memo of a cast
    /// from just above its middle.
    void SetUpFloor(float yaw = 30) {
        // Away from the origin and turned, so the slab's own coordinates differ from the world's
        // and a mix-up between them would show.
        floor = StaticBox("Slab", {10, 0.5f, 10}, {4, 1, 4});
        floor->GetTransform().SetRotation(Math::Euler(0, yaw, 0));
        Steps(1);
        ASSERT_TRUE(Cast({10, 1.1f, 10}, hit));
        memo.Remember({10, 1.1f, 10}, kLength, &hit);
    }
    static bool Cast(const Vec3& origin, RaycastHit& out) {
        return Physics::Raycast(origin, Vec3(0, -1, 0), kLength, out, Physics::AllLayers,
                                QueryTriggers::Ignore);
    }

    GameObject* floor = nullptr;
    FloorMemo memo;
    RaycastHit hit;
};

TEST_F(FloorMemoTest, AnswersAsTheCastDoesOverTheSameTop) {
    SetUpFloor();
    // The heights above the top are 0.1, 0.05 and 0.119, all within the cast length of 0.12.
    for (const Vec3& origin :
         {Vec3(10, 1.1f, 10), Vec3(11.5f, 1.05f, 9.2f), Vec3(8.4f, 1.119f, 10)}) {
        RaycastHit cast, recalled;
        ASSERT_TRUE(Cast(origin, cast));
        ASSERT_TRUE(memo.Recall(origin, kLength, recalled)) << origin.x << " " << origin.z;
        EXPECT_EQ(recalled.collider, cast.collider);
        EXPECT_EQ(recalled.gameObject, cast.gameObject);
        EXPECT_EQ(recalled.transform, cast.transform);
        EXPECT_NEAR(recalled.distance, cast.distance, 0.005f);  // as near as Bullet meets the face
        EXPECT_LT(glm::length(recalled.point - cast.point), 0.005f);
        EXPECT_LT(glm::length(recalled.normal - cast.normal), 1e-4f);
    }
}

TEST_F(FloorMemoTest, CastsAgainWhereTheAnswerCouldDiffer) {
    struct Case {
        const char* name;
        Vec3 origin;
        // Null where only the origin differs and the slab stays as remembered.
        std::function<void(GameObject&)> change;
    };
    // The turned edge crosses the x axis 2 / cos(30) = 2.31 from the middle, so 2.4 is just past
    // it. A height of 0.13 is beyond the length of 0.12, and an origin at 1.0 leaves no distance
    // to the top.
    const Case cases[] = {
        {"past the turned edge", {12.4f, 1.1f, 10}, nullptr},
        {"out of reach above", {10, 1.13f, 10}, nullptr},
        {"on the top itself", {10, 1.0f, 10}, nullptr},
        {"the slab moved",
         {10, 1.1f, 10},
         [](GameObject& g) {
             // The top drops to 0.95, which is 0.15 below the origin and out of reach.
             g.GetTransform().SetPosition({10, 0.45f, 10});
         }},
        {"the slab turned",
         {10, 1.1f, 10},
         [](GameObject& g) { g.GetTransform().SetRotation(Math::Euler(0, 31, 0)); }},
        {"the slab resized",
         {10, 1.1f, 10},
         [](GameObject& g) {
             // The top rises to 1.05: a cast would still hit, but at 0.05 instead of the
             // remembered 0.1.
             g.GetComponent<BoxCollider>()->size = {4, 1.1f, 4};
         }},
        {"the slab a trigger",
         {10, 1.1f, 10},
         [](GameObject& g) { g.GetComponent<BoxCollider>()->isTrigger = true; }},
        {"the slab hidden", {10, 1.1f, 10}, [](GameObject& g) { g.SetActive(false); }},
        {"the slab a body", {10, 1.1f, 10}, [](GameObject& g) { AddBody(&g); }},
        {"the slab gone",
         {10, 1.1f, 10},
         [this](GameObject& g) {
             engine->Destroy(&g);
             // After this step Recall has to refuse without relying on the collider it remembered.
             Steps(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new engine, so no change carries over; SetUpFloor then overwrites what
        // the memo held.
        SetUp();
        SetUpFloor();
        if (c.change)
            c.change(*floor);
        RaycastHit recalled;
        EXPECT_FALSE(memo.Recall(c.origin, kLength, recalled));
    }
}

TEST_F(FloorMemoTest, KeepsOnlyLevelTopsOfStillBoxes) {
    struct Case {
        const char* name;
        std::function<GameObject*()> floor;
    };
    const Case cases[] = {
        {"a tilted box",
         [this] {
             GameObject* g = StaticBox("Tilted", {10, 0.5f, 10}, {4, 1, 4});
             // Two degrees are enough to make the top unlevel, while its middle stays within reach
             // of the cast.
             g->GetTransform().SetRotation(Math::Euler(2, 0, 0));
             return g;
         }},
        {"a ball",
         [this] {
             GameObject* g = Make("Ball", {10, 0.5f, 10});
             g->AddComponent<SphereCollider>()->radius = 0.5f;
             return g;
         }},
        {"a resting body",
         [this] {
             GameObject* g = StaticBox("Crate", {10, 0.5f, 10}, {4, 1, 4});
             // Kinematic, so it holds still here, but a box with a body is refused all the same.
             AddBody(g)->isKinematic = true;
             return g;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.floor();
        Steps(1);
        RaycastHit cast, recalled;
        // The cast has to hit, so that the refusal below comes from the kind of floor and not from
        // a miss.
        ASSERT_TRUE(Cast({10, 1.1f, 10}, cast));
        memo.Remember({10, 1.1f, 10}, kLength, &cast);
        EXPECT_FALSE(memo.Recall({10, 1.1f, 10}, kLength, recalled));
    }
}

}  // namespace
}  // namespace bb::test
