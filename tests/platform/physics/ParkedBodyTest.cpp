// Kinematic bodies that can touch nothing (no colliders, or detection off) stay out of Bullet's
// broad phase, yet move, report their velocity and hold joints as any body does.
#include "platform/physics/PhysicsTestSupport.h"

namespace bb::test {
namespace {

// Covers kinematic bodies whose colliders are missing or switched off, or whose detection is off.
// Such bodies must not meet rays or triggers, yet they have to move, report velocity and hold
// joints. The tests then switch colliders or detection back on and expect the bodies to take part
// again from where they now are, not from where they left.
class PhysicsParked : public PhysicsTest {
  protected:
    // The box exists from the start but is disabled, so a test can turn the bone into a ragdoll
    // part by switching states, without adding components.
    GameObject* Bone(const std::string& name, const Vec3& at) {
        GameObject* go = Make(name, at);
        AddBox(go, {0.4f, 0.4f, 0.4f})->SetEnabled(false);  // as an animated bone has it
        AddBody(go, 1, false)->isKinematic = true;
        return go;
    }
};

TEST_F(PhysicsParked, AnimatedBonesWithoutCollidersAreOutOfTheWorldUntilTheyBecomeARagdoll) {
    Floor();
    GameObject* hips = Bone("Hips", {0, 3, 0});
    GameObject* chest = Bone("Chest", {0, 3.5f, 0});
    auto* joint = chest->AddComponent<CharacterJoint>();
    joint->connectedBody = hips->GetComponent<Rigidbody>();
    // In the chest's own space, which puts the joint at y = 3.25, halfway between the two bones.
    joint->anchor = {0, -0.25f, 0};
    Steps(2);
    EXPECT_EQ(world->CollisionObjectCount(), 1) << "only the floor";
    EXPECT_TRUE(joint->IsConnected());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.gameObject->Name(), "Floor");

    // Moved as a kinematic body is moved, it gets there and its velocity is the move.
    hips->GetComponent<Rigidbody>()->MovePosition({0.1f, 3, 0});
    Steps(1);
    EXPECT_NEAR(Pos(hips).x, 0.1f, 1e-5f);
    EXPECT_NEAR(hips->GetComponent<Rigidbody>()->Velocity().x, 0.1f / 0.02f, 0.05f);

    for (GameObject* bone : {hips, chest}) {
        bone->GetComponent<BoxCollider>()->SetEnabled(true);
        auto* rb = bone->GetComponent<Rigidbody>();
        // Bone creates its body without gravity, so it has to be turned on here for the ragdoll to
        // fall.
        rb->SetUseGravity(true);
        rb->SetKinematic(false);
    }
    // No step runs after the switch, so the colliders must be back in the world at once. The
    // chest's top, at 3.7, is above that of the hips, at 3.2, and so is hit first.
    ASSERT_TRUE(Physics::Raycast({0.1f, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.gameObject, chest);
    Steps(100);
    EXPECT_LT(Pos(hips).y, 0.5f);
    EXPECT_NEAR(glm::distance(Pos(chest), Pos(hips)), 0.5f, 0.1f) << "the joint holds";
}

TEST_F(PhysicsParked, ADynamicBodyHangsFromAKinematicAnchorWithoutColliders) {
    GameObject* anchor = Make("Anchor", {0, 5, 0});
    AddBody(anchor, 1, false)->isKinematic = true;
    GameObject* weight = Make("Weight", {0, 4, 0});
    AddBox(weight, {0.3f, 0.3f, 0.3f});
    AddBody(weight, 1, true);
    auto* joint = weight->AddComponent<CharacterJoint>();
    joint->connectedBody = anchor->GetComponent<Rigidbody>();
    // One unit above the weight is where the anchor body stands, so the weight hangs at a distance
    // of 1, which the loop below checks after each step.
    joint->anchor = {0, 1, 0};
    Steps(50);
    EXPECT_NEAR(Pos(weight).y, 4, 0.1f);
    // The anchor walks off and carries the weight along.
    for (int i = 1; i <= 100; ++i) {
        anchor->GetComponent<Rigidbody>()->MovePosition({0.02f * static_cast<float>(i), 5, 0});
        Steps(1);
        ASSERT_NEAR(glm::distance(Pos(weight), Pos(anchor)), 1, 0.1f) << "step " << i;
    }
    EXPECT_GT(Pos(weight).x, 1);
}

TEST_F(PhysicsParked, TurningDetectionOffAndOnAgainKeepsAKinematicBodyFollowing) {
    GameObject* mover = Make("Mover", {0, 0, 0});
    AddBox(mover, {1, 1, 1});
    auto* rb = AddBody(mover, 1, false);
    rb->isKinematic = true;
    GameObject* zone = StaticBox("Zone", {3, 0, 0}, {1, 1, 1}, true);
    auto* log = zone->AddComponent<PhysicsContactLog>();
    rb->SetDetectCollisions(false);
    // Moved into the zone while detection is off: nothing may be reported yet, but the body must
    // remember the new place for when detection returns.
    mover->GetTransform().SetPosition({3, 0, 0});
    Steps(2);
    EXPECT_TRUE(log->lines.empty());
    rb->SetDetectCollisions(true);
    Steps(1);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"enter:Mover"}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.gameObject, mover);
}

}  // namespace
}  // namespace bb::test
