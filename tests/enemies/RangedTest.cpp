// Archers: which roll makes a hit shot, the force and error of miss shots, the shot rhythm.
#include <gtest/gtest.h>

#include <memory>

#include "BuildPaths.h"
#include "archery/Arrow.h"
#include "enemies/ArrowEnemy.h"
#include "enemies/EnemyShoot.h"
#include "flow/SceneVocabulary.h"
#include "platform/core/Assets.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {
namespace {

// Sets an archer at the origin and the point it aims at straight ahead on +Z, then fires arrows
// with chosen rolls and inspects them. Passing the roll to ShootWithRoll takes chance out of the
// choice between a hit shot and a miss shot; the tests run a frame first so that the shooter has
// started. A hit shot flies by its ArrowEnemy script, a miss shot by physics. Tests that need a
// clean state build a new Range, which brings its own engine.
struct Range {
    Range(float distance) {
        Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
        engine = std::make_unique<Engine>();
        GameObject* target = engine->CreateObject("Pivot");
        target->SetTag(Tags::PivotCamera);
        target->GetTransform().SetPosition(Vec3(0, 0, distance));
        GameObject* archer = engine->CreateObject("Archer");
        gun = engine->CreateObject("Gun");
        gun->GetTransform().SetParent(&archer->GetTransform(), false);
        shooter = archer->AddComponent<EnemyShoot>();
        shooter->Arrow = engine->Loader().Prefab("ArrowEnemy");
        shooter->Gun = gun;
        shooter->GunPivot = gun;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->RunOneFrame(1.0 / 60);
    }
    // Finds an arrow by tag, not by age, so it is the last one only while no earlier arrow is
    // still active.
    GameObject* LastArrow() const { return GameObject::FindWithTag(Tags::ArrowEnemy); }

    std::unique_ptr<Engine> engine;
    GameObject* gun = nullptr;
    EnemyShoot* shooter = nullptr;
};

TEST(EnemyShootTest, AccuracyDecidesHitOrMissShot) {
    struct Case {
        float accuracy;
        int roll;
        bool hit;
    } cases[] = {{50, 50, true}, {50, 51, false}, {0, 1, false}, {100, 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "accuracy " << c.accuracy << " roll " << c.roll);
        Range range(20);
        range.shooter->Accuracy = c.accuracy;
        range.Frames(1);
        range.shooter->ShootWithRoll(c.roll);
        GameObject* arrow = range.LastArrow();
        ASSERT_NE(arrow, nullptr);
        auto* homing = arrow->GetComponent<ArrowEnemy>();
        auto* rb = arrow->GetComponent<Rigidbody>();
        EXPECT_EQ(homing && homing->Enabled(), c.hit);
        // The homing script moves a hit arrow itself, so its body is kinematic; a miss arrow is
        // left to forces.
        EXPECT_EQ(rb->IsKinematic(), c.hit);
        auto* ballistic = arrow->GetComponent<Arrow>();
        EXPECT_EQ(ballistic && ballistic->Enabled(), !c.hit);
    }
}

TEST(EnemyShootTest, UntunedMissForceFollowsDistanceUpToCap) {
    struct Case {
        float distance;
        float force;
    } cases[] = {{40, 27}, {20, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Range range(c.distance);
        range.Frames(1);
        // A roll of 100 misses as long as the default accuracy is below 100.
        range.shooter->ShootWithRoll(100);
        EXPECT_NEAR(range.shooter->DistanceToTarget, c.distance, 1e-4);
        EXPECT_NEAR(range.shooter->ArrowForce, c.force, 1e-4);
        GameObject* arrow = range.LastArrow();
        ASSERT_NE(arrow, nullptr);
        auto* rb = arrow->GetComponent<Rigidbody>();
        range.Frames(2);
        // The force acts as one push, so the speed is force over mass: 27 on a mass of 1 would
        // give 27, with 5% allowed either way for the flight so far.
        EXPECT_NEAR(glm::length(rb->Velocity()), c.force / rb->mass, 0.05f * c.force / rb->mass);
    }
    Range tuned(40);
    // A force set before the first frame counts as tuned. At this distance of 40 an unset one
    // would become 27, but 12 is kept.
    tuned.shooter->ArrowForce = 12;
    tuned.Frames(1);
    tuned.shooter->ShootWithRoll(100);
    EXPECT_TRUE(tuned.shooter->ForceAssigned);
    EXPECT_EQ(tuned.shooter->ArrowForce, 12);
}

TEST(EnemyShootTest, MissErrorStaysWithinRadiiOnBothAxes) {
    Range range(20);
    range.Frames(1);
    bool negative = false, positive = false;
    for (int i = 0; i < 40; ++i) {
        range.shooter->ShootWithRoll(100);
        GameObject* arrow = range.LastArrow();
        ASSERT_NE(arrow, nullptr);
        const Vec3 e = arrow->GetTransform().EulerAngles();
        // DeltaAngle turns 0 to 360 degrees into a signed error: 353 becomes -7, which is within
        // the 5 to 10 allowed. Without it every upward or leftward error would look far too large.
        for (float angle : {Math::DeltaAngle(0, e.x), Math::DeltaAngle(0, e.y)}) {
            EXPECT_GE(std::abs(angle), 5 - 1e-3f);
            EXPECT_LE(std::abs(angle), 10 + 1e-3f);
            (angle < 0 ? negative : positive) = true;
        }
        // The arrow must be out of the way before the next shot, or LastArrow could return it
        // again.
        arrow->SetActive(false);
        Destroy(arrow);
        range.Frames(1);
    }
    // Both signs must turn up among the 80 angles, so the error is not always to one side.
    EXPECT_TRUE(negative && positive);
}

TEST(EnemyShootTest, ShotsComeOneToFourSecondsApart) {
    Range range(20);
    range.Frames(1);
    range.shooter->StartAtack();
    const float frame = 1.0f / 60;
    // Read after the attack starts, so that drawing the first delay is not taken for a shot.
    float sinceShot = 0, last = range.shooter->currentTime;
    int shots = 0;
    // 3600 frames are 60 seconds; with gaps of at most about 4 seconds that makes some 15 shots or
    // more.
    for (int i = 0; i < 60 * 60; ++i) {
        range.Frames(1);
        sinceShot += frame;
        if (range.shooter->currentTime > last) {  // a new delay was drawn: a shot went off
            EXPECT_GE(sinceShot, 1 - 1e-3f);
            // A delay can run out between two frames, so the shot may come up to one frame late.
            EXPECT_LE(sinceShot, 4 + frame + 1e-3f);
            sinceShot = 0;
            ++shots;
        }
        last = range.shooter->currentTime;
    }
    EXPECT_GE(shots, 15);
    range.shooter->StopAttack();
    // Once the attack is stopped the countdown must hold still, here for half a second.
    const float frozen = range.shooter->currentTime;
    range.Frames(30);
    EXPECT_EQ(range.shooter->currentTime, frozen);
}

TEST(ArrowEnemyTest, HomesOntoTargetAndEndsOnPlayerHit) {
    Range range(20);
    GameObject* player = range.engine->CreateObject("Target");
    player->SetTag(Tags::TargetPlayer);
    // The target stands 45 degrees to the right of the line of fire, so an arrow that merely flew
    // straight on would fail the heading check.
    player->GetTransform().SetPosition(Vec3(5, 0, 5));
    range.Frames(1);
    range.shooter->ShootWithRoll(1);
    GameObject* arrow = range.LastArrow();
    ASSERT_NE(arrow, nullptr);
    const float before = Math::Distance(arrow->GetTransform().Position(), Vec3(5, 0, 5));
    // A quarter of a second: time enough to turn and close in, with the arrow still in flight.
    range.Frames(15);
    const Vec3 heading = arrow->GetTransform().Forward();
    EXPECT_GT(heading.x, 0.3f);  // turned from +Z toward the target on the right
    EXPECT_LT(Math::Distance(arrow->GetTransform().Position(), Vec3(5, 0, 5)), before);
    // The hit is reported by hand here, so no collider is needed on the target.
    arrow->GetComponent<ArrowEnemy>()->PlayerHit();
    EXPECT_FALSE(arrow->ActiveSelf());
}

}  // namespace
}  // namespace bb::test
