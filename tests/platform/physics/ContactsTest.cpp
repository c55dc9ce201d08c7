// Trigger and collision contacts: once per pair, on both sides, and safe against callbacks
// that hide or destroy things.
#include "platform/physics/PhysicsTestSupport.h"

namespace bb::test {

using PhysicsContacts = PhysicsTest;

TEST_F(PhysicsContacts, TriggerEntersAndExitsOnceOnBothSides) {
    GameObject* zone = StaticBox("Zone", {0, 5, 0}, {2, 2, 2}, true);
    GameObject* ball = Ball("Ball", {0, 8, 0});
    auto* zoneLog = zone->AddComponent<PhysicsContactLog>();
    auto* ballLog = ball->AddComponent<PhysicsContactLog>();
    Steps(100);  // falls through the zone and well below it
    EXPECT_LT(Pos(ball).y, 0);
    EXPECT_EQ(ballLog->lines, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
    EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"enter:Ball", "exit:Ball"}));
}

TEST_F(PhysicsContacts, TriggerNeedsARealOverlapNotJustBoundingBoxes) {
    // The ball passes the corner of a rotated box inside its bounds but outside the box.
    GameObject* zone = StaticBox("Zone", {0, 5, 0}, {2, 2, 2}, true);
    zone->GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0)));
    GameObject* ball = Ball("Ball", {1.2f, 8, 1.2f}, 0.1f);
    auto* log = ball->AddComponent<PhysicsContactLog>();
    Steps(100);
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(PhysicsContacts, CollisionEntersOncePerTouchWithNormalsAndVelocity) {
    GameObject* floor = Floor();
    GameObject* box = Make("Box", {0, 2, 0});
    AddBox(box, {1, 1, 1});
    AddBody(box);
    auto* floorLog = floor->AddComponent<PhysicsContactLog>();
    auto* boxLog = box->AddComponent<PhysicsContactLog>();
    Steps(150);  // lands and rests
    EXPECT_NEAR(Pos(box).y, 0.5f, 0.05f);
    ASSERT_EQ(boxLog->lines, (std::vector<std::string>{"hit:Floor"}));
    ASSERT_EQ(floorLog->lines, (std::vector<std::string>{"hit:Box"}));
    const Collision& onBox = boxLog->collisions[0];
    EXPECT_EQ(onBox.collider, floor->GetComponent<Collider>());
    EXPECT_EQ(onBox.rigidbody, nullptr);
    EXPECT_GT(onBox.normal.y, 0.9f);            // from the floor towards the box
    EXPECT_GT(onBox.relativeVelocity.y, 3.0f);  // the floor comes up at the falling box
    EXPECT_NEAR(onBox.point.y, 0, 0.1f);
    const Collision& onFloor = floorLog->collisions[0];
    EXPECT_EQ(onFloor.rigidbody, box->GetComponent<Rigidbody>());
    EXPECT_LT(onFloor.normal.y, -0.9f);
    EXPECT_LT(onFloor.relativeVelocity.y, -3.0f);
}

TEST_F(PhysicsContacts, PartOfACompoundBodyReportsToItsObjectAndTheBodys) {
    Floor();
    GameObject* body = Make("Body", {0, 2, 0});
    AddBody(body);
    GameObject* part = Make("Part", {0.5f, 2, 0});
    part->GetTransform().SetParent(&body->GetTransform());
    AddBox(part, {0.5f, 0.5f, 0.5f});
    auto* bodyLog = body->AddComponent<PhysicsContactLog>();
    auto* partLog = part->AddComponent<PhysicsContactLog>();
    Steps(100);
    EXPECT_NEAR(Pos(part).y, 0.25f, 0.05f);
    EXPECT_EQ(part->GetComponent<Collider>()->AttachedRigidbody(), body->GetComponent<Rigidbody>());
    EXPECT_EQ(bodyLog->lines, (std::vector<std::string>{"hit:Floor"}));
    EXPECT_EQ(partLog->lines, (std::vector<std::string>{"hit:Floor"}));
}

TEST_F(PhysicsContacts, DisabledColliderBlocksAndReportsNothing) {
    GameObject* floor = Floor();
    floor->GetComponent<Collider>()->SetEnabled(false);
    GameObject* ball = Ball("Ball", {0, 2, 0});
    auto* log = ball->AddComponent<PhysicsContactLog>();
    Steps(50);
    EXPECT_LT(Pos(ball).y, -1);
    EXPECT_TRUE(log->lines.empty());
    EXPECT_FALSE(Physics::Raycast({5, 5, 0}, {0, -1, 0}, 100));
}

TEST_F(PhysicsContacts, LeavingTheWorldWhileInsideATriggerGivesExitAndComingBackEntersAgain) {
    GameObject* zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    GameObject* ball = Ball("Ball", {0, 0, 0});
    ball->GetComponent<Rigidbody>()->isKinematic = true;
    auto* log = zone->AddComponent<PhysicsContactLog>();
    Steps(2);
    ASSERT_EQ(log->lines, (std::vector<std::string>{"enter:Ball"}));

    zone->GetComponent<Collider>()->SetEnabled(false);  // the exit comes at once
    EXPECT_EQ(log->lines.back(), "exit:Ball");
    zone->GetComponent<Collider>()->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(log->lines.back(), "enter:Ball");

    ball->SetActive(false);
    EXPECT_EQ(log->lines.back(), "exit:Ball");
    ball->SetActive(true);
    Steps(2);
    EXPECT_EQ(log->lines.back(), "enter:Ball");

    engine->Destroy(ball);
    Steps(1);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"enter:Ball", "exit:Ball", "enter:Ball",
                                                    "exit:Ball", "enter:Ball", "exit:Ball"}));
}

TEST_F(PhysicsContacts, CallbacksThatHideOrDestroyDoNotBreakTheRest) {
    // The ball enters two zones in the same step. The first zone's callback hides the ball and
    // destroys the second zone: the ball leaves the first zone at once, and the second zone,
    // whose pair went away before its turn, hears nothing.
    GameObject* first = StaticBox("First", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* second = StaticBox("Second", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* ball = Ball("Ball", {0, 0, 0});
    ball->GetComponent<Rigidbody>()->isKinematic = true;
    auto* firstLog = first->AddComponent<PhysicsContactLog>();
    auto* secondLog = second->AddComponent<PhysicsContactLog>();
    // Whichever zone hears first acts; the other must then stay silent. What each zone heard is
    // kept outside it, since the silent one is destroyed.
    std::vector<std::string> heard[2];
    auto act = [this, ball, &heard](int self, GameObject* other) {
        return [this, ball, other, self, &heard](const std::string& line) {
            heard[self].push_back(line);
            if (line != "enter:Ball" || !ball->ActiveSelf())
                return;
            ball->SetActive(false);
            engine->Destroy(other);
        };
    };
    firstLog->then = act(0, second);
    secondLog->then = act(1, first);
    Steps(3);
    const int actor = heard[0].empty() ? 1 : 0;
    EXPECT_EQ(heard[actor], (std::vector<std::string>{"enter:Ball", "exit:Ball"}));
    EXPECT_TRUE(heard[1 - actor].empty());

    // An object destroyed in its own callback hears nothing more (here: of the second zone it
    // entered in the same step); both zones still see it leave.
    GameObject* zone = StaticBox("Zone", {5, 0, 0}, {2, 2, 2}, true);
    GameObject* zone2 = StaticBox("Zone2", {5, 0, 0}, {2, 2, 2}, true);
    auto* zoneLog = zone->AddComponent<PhysicsContactLog>();
    auto* zone2Log = zone2->AddComponent<PhysicsContactLog>();
    GameObject* doomed = Ball("Doomed", {5, 0, 0});
    doomed->GetComponent<Rigidbody>()->isKinematic = true;
    int doomedHeard = 0;
    doomed->AddComponent<PhysicsContactLog>()->then = [&](const std::string&) {
        ++doomedHeard;
        engine->Destroy(doomed);
    };
    Steps(3);
    EXPECT_EQ(doomedHeard, 1);
    EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"enter:Doomed", "exit:Doomed"}));
    EXPECT_EQ(zone2Log->lines, (std::vector<std::string>{"enter:Doomed", "exit:Doomed"}));
}

TEST_F(PhysicsContacts, IgnoredLayersPassThroughEachOther) {
    Floor()->SetLayer(9);
    world->IgnoreLayerCollision(8, 9);
    GameObject* ghost = Ball("Ghost", {0, 2, 0});
    ghost->SetLayer(8);
    GameObject* solid = Ball("Solid", {3, 2, 0});
    auto* ghostLog = ghost->AddComponent<PhysicsContactLog>();
    Steps(60);
    EXPECT_LT(Pos(ghost).y, -1);
    EXPECT_TRUE(ghostLog->lines.empty());
    EXPECT_NEAR(Pos(solid).y, 0.25f, 0.05f);
    EXPECT_TRUE(world->GetIgnoreLayerCollision(9, 8));
}

}  // namespace bb::test
