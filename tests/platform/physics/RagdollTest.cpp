// Ragdolls: jointed parts follow the animation while kinematic and fall as one body after.
#include "platform/physics/PhysicsTestSupport.h"

namespace bb::test {

// Builds a small creature of six boxes joined by five character joints, and checks it first as a
// kinematic rig and then as a falling ragdoll. Setup creates the parts from the hips outwards,
// because each one needs its parent's transform and body to exist. The tests then switch all parts
// to dynamic together through the shared list.
class PhysicsRagdoll : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Floor();
        root = Make("Creature", {0, 3, 0});
        // The hips are the root of the joints and have none of their own. Every other anchor lies
        // on the face of the part where it meets its parent: the chest's is at 0.45 - 0.25 = 0.2
        // above the centre of the hips.
        hips = Part("Hips", root, {0, 0, 0}, {0.4f, 0.3f, 0.3f}, nullptr, {0, 0, 0});
        chest = Part("Chest", hips, {0, 0.45f, 0}, {0.5f, 0.5f, 0.3f}, hips, {0, -0.25f, 0});
        Part("Head", chest, {0, 0.4f, 0}, {0.25f, 0.25f, 0.25f}, chest, {0, -0.15f, 0});
        Part("ArmL", chest, {-0.45f, 0.1f, 0}, {0.4f, 0.12f, 0.12f}, chest, {0.2f, 0, 0});
        Part("ArmR", chest, {0.45f, 0.1f, 0}, {0.4f, 0.12f, 0.12f}, chest, {-0.2f, 0, 0});
        Part("Legs", hips, {0, -0.5f, 0}, {0.3f, 0.6f, 0.3f}, hips, {0, 0.3f, 0});
    }
    /// A kinematic bone (as while animated) joined to `parentBody` at `anchor`.
    GameObject* Part(const std::string& name, GameObject* parent, const Vec3& local,
                     const Vec3& size, GameObject* parentBody, const Vec3& anchor) {
        GameObject* go = engine->CreateObject(name);
        go->GetTransform().SetParent(&parent->GetTransform(), false);
        // Set after parenting, so the offset is measured from the parent.
        go->GetTransform().SetLocalPosition(local);
        AddBox(go, size);
        Rigidbody* rb = AddBody(go, 1, false);
        rb->isKinematic = true;
        if (parentBody) {
            auto* joint = go->AddComponent<CharacterJoint>();
            joint->connectedBody = parentBody->GetComponent<Rigidbody>();
            joint->anchor = anchor;
        }
        parts.push_back(go);
        return go;
    }
    void RagdollOn() {
        for (GameObject* p : parts) {
            auto* rb = p->GetComponent<Rigidbody>();
            rb->SetUseGravity(true);
            rb->SetKinematic(false);
        }
    }

    GameObject* root = nullptr;
    GameObject* hips = nullptr;
    GameObject* chest = nullptr;
    std::vector<GameObject*> parts;
};

TEST_F(PhysicsRagdoll, KinematicPartsHoldThenTheBodyFallsToTheFloorInOnePiece) {
    Steps(25);
    // Half a second of free fall would drop each part by about 1.2, taking the legs from 2.5 to
    // about 1.3, so staying above 2 shows that gravity is not acting.
    for (GameObject* p : parts)
        EXPECT_GT(Pos(p).y, 2) << p->Name();
    EXPECT_EQ(world->ConstraintCount(), 5);
    EXPECT_TRUE(chest->GetComponent<CharacterJoint>()->IsConnected());
    root->GetTransform().SetPosition({0, 4, 0});  // the animation moves the bones
    Steps(1);
    EXPECT_NEAR(Pos(hips).y, 4, 1e-4f);

    RagdollOn();
    Steps(150);
    for (GameObject* p : parts) {
        EXPECT_LT(Pos(p).y, 1.0f) << p->Name();
        EXPECT_GT(Pos(p).y, 0.0f) << p->Name();
    }
    // The chest was built 0.45 above the hips. The tolerance leaves room for the joint to give a
    // little on landing.
    EXPECT_NEAR(glm::distance(Pos(chest), Pos(hips)), 0.45f, 0.1f);
}

TEST_F(PhysicsRagdoll, AnImpulseOnTheChestPushesTheWholeBody) {
    RagdollOn();
    std::vector<Vec3> before;
    for (GameObject* p : parts)
        before.push_back(Pos(p));
    chest->GetComponent<Rigidbody>()->AddForce({20, 0, 0}, ForceMode::Impulse);
    Steps(25);
    for (size_t i = 0; i < parts.size(); ++i) {
        // Only the chest was pushed, so the other parts can get this far only by being pulled
        // along through the joints.
        EXPECT_GT(Pos(parts[i]).x - before[i].x, 0.8f) << parts[i]->Name();
    }
}

}  // namespace bb::test
