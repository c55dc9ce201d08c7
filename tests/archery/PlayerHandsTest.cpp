// First-person hands: they trail their follow point and turn lazily toward their target.
#include "archery/FpsTestSupport.h"
#include "archery/PlayerHands.h"

namespace bb::test {
namespace {

// Moves two points and watches the hands' transform chase them frame by frame: its position
// springs after Position while its rotation eases toward Target. SetUp finds the three objects by
// their order in the JSON, so that order matters. Aim starts straight ahead, so the hands have no
// turn to make until a test moves it.
class HandsTest : public FpsTest {
  protected:
    void SetUp() override {
        FpsTest::SetUp();
        auto roots = Build(R"({"objects": [
          {"name": "Hands", "components": [{"type": "PlayerHands", "fields": {
            "Target": "Aim", "Position": "Grip"}}]},
          {"name": "Aim", "position": [0, 0, 10]},
          {"name": "Grip"}]})");
        ASSERT_EQ(roots.size(), 3u);
        hands = roots[0]->GetComponent<PlayerHands>();
        aim = &roots[1]->GetTransform();
        grip = &roots[2]->GetTransform();
    }
    Vec3 At() const { return hands->GetTransform().Position(); }
    PlayerHands* hands = nullptr;
    Transform* aim = nullptr;
    Transform* grip = nullptr;
};

TEST_F(HandsTest, TheDefaultsAreAGentleTurn) {
    EXPECT_FLOAT_EQ(hands->RotationalDamp, 0.6f);
    EXPECT_EQ(hands->velocity, Vec3(0));
}

TEST_F(HandsTest, HandsLagBehindAMovedGripAndCatchUpWithoutOvershoot) {
    Frames(1);
    grip->SetPosition({1, 0, 0});
    Frames(1);
    // One frame of a 0.05 s critically damped spring covers well under half the way.
    EXPECT_GT(At().x, 0.05f);
    EXPECT_LT(At().x, 0.4f);
    float previous = At().x;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_GE(At().x, previous - 1e-6f) << "no swing back";
        EXPECT_LE(At().x, 1 + 1e-5f) << "no overshoot";
        previous = At().x;
    }
    EXPECT_NEAR(At().x, 1, 1e-3f);
    // The spring keeps its speed between frames, so it must die out along with the distance.
    EXPECT_NEAR(glm::length(hands->velocity), 0, 0.05f);
}

TEST_F(HandsTest, HandsFollowAMovingGripAtItsPaceABitBehind) {
    float before = 0;
    for (int i = 1; i <= 60; ++i) {
        // Read before the frame runs, so after the loop it holds the place one frame earlier and
        // the difference is the last step.
        before = At().z;
        grip->SetPosition({0, 0, i * 0.05f});  // 3 units per second
        Frames(1);
    }
    EXPECT_NEAR(At().z - before, 0.05f, 1e-3f) << "keeps pace";
    // At 3 units per second a 0.05 s spring trails by about 3 x 0.05 = 0.15, which lies within
    // both bounds.
    float gap = grip->Position().z - At().z;
    EXPECT_GT(gap, 0.05f);
    EXPECT_LT(gap, 0.3f);
}

TEST_F(HandsTest, HandsTurnTowardTheTargetAtTheDampRate) {
    aim->SetPosition({10, 0, 0});  // 90 degrees to the right
    Frames(1);
    // Each frame covers RotationalDamp x dt of the remaining turn.
    EXPECT_NEAR(Yaw(hands->GetTransform()), 90 * 0.6f / 60, 0.05f);
    // Easing never quite arrives: after 600 frames about 90 x 0.99^600, or 0.2 degrees, are left.
    Seconds(10);
    EXPECT_GT(Yaw(hands->GetTransform()), 88);
}

TEST_F(HandsTest, MissingPointsLeaveTheHandsWhereTheyAre) {
    // Either point may be null; the hands then keep the pose set here exactly.
    hands->Target = nullptr;
    hands->Position = nullptr;
    hands->GetTransform().SetPositionAndRotation({2, 3, 4}, Math::Euler(0, 45, 0));
    Frames(5);
    EXPECT_EQ(At(), Vec3(2, 3, 4));
    EXPECT_NEAR(Yaw(hands->GetTransform()), 45, 1e-3f);
}

}  // namespace
}  // namespace bb::test
