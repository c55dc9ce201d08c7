// Quiet roots: triggers inside one object tree stop pairing with its other parts, and nothing
// else about the contacts changes.
#include <algorithm>
#include <set>

#include "platform/physics/PhysicsTestSupport.h"

namespace bb::test {
namespace {

class QuietTriggers : public PhysicsTest {
  protected:
    GameObject* Part(const std::string& name, GameObject* parent, const Vec3& local) {
        GameObject* go = Make(name, Vec3(0));
        go->GetTransform().SetParent(&parent->GetTransform(), false);
        go->GetTransform().SetLocalPosition(local);
        logged.push_back(go);
        return go;
    }
    static void Kinematic(GameObject* go) {
        Rigidbody* rb = AddBody(go, 1, false);
        rb->isKinematic = true;
    }

    /// A walking creature (a thin solid body, two trigger zones around it that overlap it and
    /// each other) crosses a waypoint while a ball flies through its head; beside it a stack
    /// of two solid boxes under one root lands on the floor. Every callback, as
    /// "receiver<-line", in the order of the objects.
    std::vector<std::string> Play(bool quiet) {
        TearDown();
        SetUp();
        logged.clear();
        Floor();
        GameObject* creature = Make("Creature", {0, 0, 0});
        logged.push_back(creature);
        Kinematic(creature);
        AddBox(creature, {0.3f, 2, 0.3f})->center = {0, 1, 0};
        for (auto [name, y, size] : {std::tuple{"Head", 1.6f, 0.6f}, {"Chest", 1.0f, 0.8f}}) {
            GameObject* zone = Part(name, creature, {0, y, 0});
            Kinematic(zone);
            AddBox(zone, Vec3(size), true);
        }
        logged.push_back(StaticBox("Waypoint", {3, 1, 0}, {0.5f, 2, 0.5f}, true));
        GameObject* ball = Ball("Ball", {1.5f, 1.6f, -3}, 0.1f);
        logged.push_back(ball);
        ball->GetComponent<Rigidbody>()->useGravity = false;
        ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
        GameObject* stack = Make("Stack", {-4, 0, 0});
        for (auto [name, y] : {std::pair{"Lower", 0.6f}, {"Upper", 2.5f}}) {
            GameObject* box = Part(name, stack, {0, y, 0});
            AddBox(box, {1, 1, 1});
            AddBody(box);
        }
        for (GameObject* go : logged)
            go->AddComponent<PhysicsContactLog>();
        if (quiet) {
            Physics::QuietTriggersWithin(*creature);
            Physics::QuietTriggersWithin(*stack);
        }
        for (int i = 0; i < 80; ++i) {
            creature->GetTransform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
            Steps(1);
        }
        std::vector<std::string> heard;
        for (GameObject* go : logged) {
            for (const std::string& line : go->GetComponent<PhysicsContactLog>()->lines)
                heard.push_back(go->Name() + "<-" + line);
        }
        return heard;
    }

    std::vector<GameObject*> logged;
};

TEST_F(QuietTriggers, OnlyTheTriggerPairsInsideTheRootGoQuiet) {
    const std::vector<std::string> before = Play(false);
    const std::vector<std::string> quiet = Play(true);
    const std::set<std::string> creature = {"Creature", "Head", "Chest"};
    std::vector<std::string> expected, inside;
    for (const std::string& h : before) {
        const std::string receiver = h.substr(0, h.find("<-"));
        const std::string other = h.substr(h.find(':') + 1);
        const bool trigger = h.find("<-hit:") == std::string::npos;
        (trigger && creature.count(receiver) && creature.count(other) ? inside : expected)
            .push_back(h);
    }
    // The fixture shows both kinds: the zones hear each other and the body, and the creature
    // meets the waypoint, the ball and (the stack) solid parts under one root.
    EXPECT_FALSE(inside.empty());
    for (const char* outside : {"Head<-enter:Ball", "Head<-exit:Ball", "Creature<-enter:Waypoint",
                                "Chest<-exit:Waypoint", "Upper<-hit:Lower", "Lower<-hit:Floor"}) {
        EXPECT_NE(std::find(expected.begin(), expected.end(), outside), expected.end()) << outside;
    }
    EXPECT_EQ(quiet, expected);
}

}  // namespace
}  // namespace bb::test
