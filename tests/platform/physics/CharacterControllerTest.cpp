// The character controller: steps, walls, slopes, ground flags, touches and being hit.
#include "platform/physics/PhysicsTestSupport.h"

namespace bb::test {

/// Records the controller's touches by collider name.
class ControllerTouchLog : public Behaviour, public ControllerHitReceiver {
    BB_COMPONENT(ControllerTouchLog, Behaviour)
  public:
    std::vector<std::string> names;
    // Every report is kept, repeats included, so look for a name in the list rather than comparing
    // the whole list.
    void OnControllerColliderHit(const ControllerColliderHit& hit) override {
        names.push_back(hit.gameObject->Name());
    }
};
BB_REFLECT(ControllerTouchLog) {}

class ControllerMoves : public PhysicsTest {
  protected:
    void SetUp() override {
        // The base set-up creates the engine that Floor and Make use, so it has to run first.
        PhysicsTest::SetUp();
        Floor();
        player = Make("Player", {0, 0, 0});
        cc = player->AddComponent<CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.8f;
        // Half of the height, which puts the bottom of the shape at the object's own position;
        // Feet relies on this.
        cc->center = {0, 0.9f, 0};
    }
    /// Walks `moves` fixed steps along `dir` at 5 units per second, with gravity pressing down.
    CollisionFlags Walk(const Vec3& dir, int moves) {
        CollisionFlags f = CollisionFlags::None;
        // Each pass overwrites the flags, so Walk returns what the last move met, not everything
        // met on the way. The direction must not be zero, since it is normalized.
        for (int i = 0; i < moves; ++i)
            f = cc->Move(glm::normalize(dir) * 0.1f + Vec3(0, -0.2f, 0));
        return f;
    }
    /// A ramp whose foot lies along x = 1 on the floor, rising towards +x at `degrees`.
    void Ramp(float degrees) {
        float a = glm::radians(degrees);
        Vec3 along(std::cos(a), std::sin(a), 0), up(-std::sin(a), std::cos(a), 0);
        // From the foot, go half the length up the slope and half the thickness below the surface,
        // so that the top face starts exactly at (1, 0). At 30 degrees the centre is near (3.65,
        // 1.41).
        Vec3 center = Vec3(1, 0, 0) + along * 3.0f - up * 0.1f;
        GameObject* ramp = StaticBox("Ramp", center, {6, 0.2f, 6});
        ramp->GetTransform().SetRotation(glm::angleAxis(a, Vec3(0, 0, 1)));
    }
    float Feet() const { return player->GetTransform().Position().y; }

    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
};

TEST_F(ControllerMoves, StandingReportsBelowAndTheAirDoesNot) {
    EXPECT_EQ(cc->Move({0, -0.1f, 0}), CollisionFlags::Below);
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_GE(Feet(), 0);
    EXPECT_LT(Feet(), cc->skinWidth + 1e-3f);
    player->GetTransform().SetPosition({0, 5, 0});
    EXPECT_EQ(cc->Move({0, -0.1f, 0}), CollisionFlags::None);
    EXPECT_FALSE(cc->IsGrounded());
    // The fall is just the 0.1 that was asked for: Move adds no gravity of its own.
    EXPECT_NEAR(Feet(), 4.9f, 1e-4f);
}

TEST_F(ControllerMoves, ClimbsALowStep) {
    StaticBox("Step", {6, 0.125f, 0}, {8, 0.25f, 8});
    Walk({1, 0, 0}, 40);
    // The step begins at x = 2 and the walk covers 4 units, so passing 3 means standing on it.
    EXPECT_GT(player->GetTransform().Position().x, 3);
    EXPECT_NEAR(Feet(), 0.25f, cc->skinWidth + 0.01f);
    EXPECT_TRUE(cc->IsGrounded());
}

TEST_F(ControllerMoves, StopsAtAWallAndSlidesAlongIt) {
    StaticBox("Wall", {2, 1, 0}, {1, 2, 20});
    auto* touches = player->AddComponent<ControllerTouchLog>();
    CollisionFlags f = Walk({1, 0, 0}, 30);
    EXPECT_TRUE(HasFlags(f, CollisionFlags::Sides));
    float x = player->GetTransform().Position().x;
    // The wall's face is at x = 1.5, so the centre stops one radius short of it, with at most the
    // skin width and a little slack between them.
    EXPECT_LT(x, 1.5f - 0.4f);
    EXPECT_GT(x, 1.5f - 0.4f - cc->skinWidth - 0.01f);
    EXPECT_NE(std::find(touches->names.begin(), touches->names.end(), "Wall"),
              touches->names.end());

    Walk({1, 0, 1}, 30);  // into the wall at 45 degrees: only the part along it remains
    Vec3 p = player->GetTransform().Position();
    EXPECT_LT(p.x, 1.5f - 0.4f);
    EXPECT_NEAR(p.z, 30 * 0.1f * std::sqrt(0.5f), 0.1f);
}

TEST_F(ControllerMoves, WalksUpAGentleSlopeButNotASteepOne) {
    Ramp(30);
    Walk({1, 0, 0}, 40);
    EXPECT_GT(Feet(), 1);  // sanity: the same walk does climb a walkable slope

    // Starts again with a new engine, so the steep ramp does not share the world with the gentle
    // one; SetUp also renews player and cc.
    TearDown();
    SetUp();
    Ramp(60);
    Walk({1, 0, 0}, 40);
    EXPECT_LT(Feet(), 0.3f);
    EXPECT_LT(player->GetTransform().Position().x, 1);
}

TEST_F(ControllerMoves, DisabledControllerStaysPut) {
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(player->GetTransform().Position(), Vec3(0));
}

TEST_F(ControllerMoves, OthersHitItWithCastsAndTriggersSeeIt) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 1, 0}, {1, 0, 0}, 10, hit));
    // The controller is itself the collider that a query reports.
    EXPECT_EQ(hit.collider, cc);
    EXPECT_NEAR(hit.point.x, -0.4f, 0.01f);

    GameObject* zone = StaticBox("Zone", {3, 1, 0}, {1, 2, 1}, true);
    auto* log = zone->AddComponent<PhysicsContactLog>();
    // The zone spans x from 2.5 to 3.5. With a radius of 0.4 the player overlaps it from about 2.1
    // to 3.9, and 40 moves end at 4, just clear of it. A step after each move lets the world see
    // every position.
    for (int i = 0; i < 40; ++i) {
        cc->Move({0.1f, -0.1f, 0});
        Steps(1);
    }
    EXPECT_EQ(log->lines, (std::vector<std::string>{"enter:Player", "exit:Player"}));
}

}  // namespace bb::test
