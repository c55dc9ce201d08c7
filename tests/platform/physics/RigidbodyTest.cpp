// Rigid bodies: dynamic bodies write their pose, kinematic ones follow the transform; forces,
// freezing, scale, and fields read from scene text.
#include "platform/physics/PhysicsTestSupport.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {

using PhysicsBodies = PhysicsTest;

// Checks how bodies and transforms drive each other: a dynamic body writes its transform, while a
// kinematic one reads it. Each test builds its objects, advances the world with Steps and compares
// poses or velocities with values worked out by hand. A step lasts 0.02 seconds, so 50 steps make
// one second. Where a position could be right while the collision shape lags behind, a ray cast
// checks the shape as well.
TEST_F(PhysicsBodies, DynamicBodyFallsAndATeleportMovesIt) {
    GameObject* ball = Ball("Ball", {0, 10, 0});
    Steps(50);  // one second of free fall
    // The exact fall is 4.905. Stepping adds an error: updating velocity before position gives
    // 0.0004 * 9.81 * 1275 = 5.003, which the tolerance admits.
    EXPECT_NEAR(Pos(ball).y, 10 - 4.905f, 0.15f);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->Velocity().y, -9.81f, 0.05f);

    // The next step must take this as the new pose instead of writing the body's old one over it.
    ball->GetTransform().SetPosition({20, 10, 0});
    Steps(1);
    EXPECT_NEAR(Pos(ball).x, 20, 1e-4f);
    EXPECT_LT(Pos(ball).y, 10);  // still falling, from the new place
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({20, 20, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.gameObject, ball);
}

TEST_F(PhysicsBodies, KinematicBodyFollowsItsTransformAndCarriesWhatRestsOnIt) {
    GameObject* lift = Make("Lift", {0, 0, 0});
    AddBox(lift, {4, 0.5f, 4});
    AddBody(lift)->isKinematic = true;
    // The top of the lift is at 0.25 and half the crate is 0.5, so the crate starts just resting
    // on it.
    GameObject* crate = Make("Crate", {0, 0.75f, 0});
    AddBox(crate, {1, 1, 1});
    AddBody(crate);
    Steps(20);
    EXPECT_NEAR(Pos(lift).y, 0, 1e-5f);  // gravity does not move it
    for (int i = 0; i < 50; ++i) {
        // Moves the lift by 0.02 a step, which ends at y 1 after 50 steps and should raise the
        // crate from 0.75 to 1.75.
        lift->GetComponent<Rigidbody>()->MovePosition({0, 0.02f * static_cast<float>(i + 1), 0});
        Steps(1);
    }
    EXPECT_NEAR(Pos(lift).y, 1, 1e-4f);
    EXPECT_NEAR(Pos(crate).y, 1.75f, 0.1f);

    lift->GetTransform().SetPosition({10, 0, 0});  // game code moves it
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 5, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.gameObject, lift);
}

TEST_F(PhysicsBodies, ForceModesScaleByMassAndStepAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;  // x velocity after one step, mass 2, push of 4
    };
    // Impulse and Force divide by the mass, and Force and Acceleration scale by the step time. A
    // push of 4 on mass 2 therefore gives 2, 4, 0.04 and 0.08 in the order listed.
    for (const Case& c :
         {Case{ForceMode::Impulse, 2}, Case{ForceMode::VelocityChange, 4},
          Case{ForceMode::Force, 4 * 0.02f / 2}, Case{ForceMode::Acceleration, 4 * 0.02f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* go = Ball("Puck", {0, 0, 0});
        auto* rb = go->GetComponent<Rigidbody>();
        rb->mass = 2;
        rb->useGravity = false;
        rb->AddForce({4, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4f);
        // Removed, with a step to let that take effect, so that the next puck does not start in
        // the same place as this one.
        engine->Destroy(go);
        Steps(1);
    }
}

TEST_F(PhysicsBodies, FrozenRotationIgnoresTorque) {
    GameObject* spun = Make("Spun", {0, 0, 0});
    AddBox(spun, {1, 1, 1});
    AddBody(spun, 1, false)->AddTorque({0, 5, 0}, ForceMode::Impulse);
    GameObject* fixed = Make("Fixed", {5, 0, 0});
    AddBox(fixed, {1, 1, 1});
    Rigidbody* rb = AddBody(fixed, 1, false);
    rb->SetFreezeRotation(true);
    rb->AddTorque({0, 5, 0}, ForceMode::Impulse);
    Steps(10);
    // The free box is the control: it shows that the same torque does turn a body that is not
    // frozen.
    EXPECT_GT(glm::length(spun->GetComponent<Rigidbody>()->AngularVelocity()), 1);
    EXPECT_NEAR(glm::length(rb->AngularVelocity()), 0, 1e-5f);
    EXPECT_NEAR(Math::Angle(fixed->GetTransform().Rotation(), Quat(1, 0, 0, 0)), 0, 1e-3f);
}

TEST_F(PhysicsBodies, ScaleOfTheTransformSizesTheShape) {
    Floor();
    GameObject* big = Make("Big", {0, 3, 0});
    big->GetTransform().SetLocalScale(Vec3(2));
    AddBox(big, {1, 1, 1});
    AddBody(big);
    Steps(100);
    // A box of size 1 at scale 2 is 2 high and rests with its centre at 1. Without the scale it
    // would rest at 0.5.
    EXPECT_NEAR(Pos(big).y, 1, 0.05f);
}

TEST_F(PhysicsBodies, SwitchingFromKinematicToDynamicStartsFromRest) {
    GameObject* ball = Ball("Ball", {0, 5, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->isKinematic = true;
    Steps(10);
    EXPECT_NEAR(Pos(ball).y, 5, 1e-5f);
    rb->SetKinematic(false);
    rb->AddForce({0, 0, 3}, ForceMode::Impulse);  // right after the switch, as a shot does
    // The impulse must show in the velocity before any step has run, so the switch to dynamic has
    // to take effect at once.
    EXPECT_NEAR(rb->Velocity().z, 3, 1e-5f);
    Steps(10);
    EXPECT_LT(Pos(ball).y, 5);
    // A speed of 3 for 10 steps of 0.02 seconds covers 0.6.
    EXPECT_GT(Pos(ball).z, 0.5f);
}

TEST_F(PhysicsBodies, SceneTextSetsFieldsAndCopiesKeepThem) {
    auto roots = engine->Loader().BuildFromText(R"({"objects": [
      {"name": "Crate", "position": [0, 4, 0], "components": [
        {"type": "Rigidbody", "fields": {"mass": 3, "useGravity": false, "drag": 0.5,
                                         "freezeRotationY": true, "continuous": true}},
        {"type": "BoxCollider", "fields": {"size": [2, 1, 1], "center": [0, 0.5, 0], "isTrigger": true}}]}]})",
                                                "test.json");
    engine->AddToScene(roots);
    auto* rb = roots[0]->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass, 3);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_TRUE(rb->freezeRotationY);
    EXPECT_TRUE(rb->continuous);
    // Copied before any step has run, so the copy must get its values from the fields read from
    // the text.
    GameObject* copy = engine->Instantiate(*roots[0], {5, 4, 0}, Quat(1, 0, 0, 0));
    auto* box = copy->GetComponent<BoxCollider>();
    EXPECT_EQ(box->size, Vec3(2, 1, 1));
    EXPECT_TRUE(box->isTrigger);
    EXPECT_FLOAT_EQ(copy->GetComponent<Rigidbody>()->drag, 0.5f);
    Steps(10);
    EXPECT_NEAR(Pos(copy).y, 4, 1e-4f);  // no gravity
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, 100, hit));
    // The top of the box is at 4 + 0.5 + 0.5 = 5: position, centre offset and half the height. The
    // box is a trigger, which this ray hits by default.
    EXPECT_NEAR(hit.point.y, 5, 1e-3f);  // centre offset and size applied
}

}  // namespace bb::test
