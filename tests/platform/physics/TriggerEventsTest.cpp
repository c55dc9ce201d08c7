// Scene triggers: what passes through calls the bound operations, filtered by tag.
#include "platform/physics/TriggerEvents.h"

#include "platform/physics/PhysicsTestSupport.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiProbes.h"

namespace bb::test {
namespace {

class TriggerEventsTest : public PhysicsTest {
  protected:
    /// A thin gate across the z axis at z 5 whose entries and exits count on two counters.
    void BuildGate(bool once) {
        std::string json = R"({"objects": [
          {"name": "Entries", "components": [{"type": "ClickCounter"}]},
          {"name": "Exits", "components": [{"type": "ClickCounter"}]},
          {"name": "Gate", "position": [0, 1, 5], "components": [
            {"type": "BoxCollider", "fields": {"size": [4, 4, 0.2], "isTrigger": true}},
            {"type": "TriggerEvents", "fields": {"tag": "Arrow", "once": )" +
                           std::string(once ? "true" : "false") + R"(,
              "onEnter": [{"target": "Entries", "component": "ClickCounter", "op": "Hit"}],
              "onExit": [{"target": "Exits", "component": "ClickCounter", "op": "Hit"}]}}]}]})";
        auto roots = engine->Loader().BuildFromText(json, "gate.json");
        engine->AddToScene(roots);
        entries = roots[0]->GetComponent<ClickCounter>();
        exits = roots[1]->GetComponent<ClickCounter>();
        Steps(1);
    }
    /// A small fast body flying through the gate at 50 units per second, as an arrow does.
    void Shoot(const std::string& tag) {
        GameObject* shot = Ball("Shot", {0, 1, 0}, 0.05f);
        shot->SetTag(tag);
        auto* body = shot->GetComponent<Rigidbody>();
        body->useGravity = false;
        body->SetVelocity({0, 0, 50});
        Steps(15);
        engine->Destroy(shot);
        Steps(1);
    }
    ClickCounter* entries = nullptr;
    ClickCounter* exits = nullptr;
};

TEST_F(TriggerEventsTest, OnlyTaggedBodiesCallTheBindingsAndOnceMeansTheFirst) {
    struct Case {
        bool once;
        int entries, exits;
    } cases[] = {{false, 2, 2}, {true, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.once ? "once" : "every time");
        SetUp();
        BuildGate(c.once);
        Shoot("Untagged");
        EXPECT_EQ(entries->hits, 0);
        Shoot("Arrow");
        Shoot("Arrow");
        EXPECT_EQ(entries->hits, c.entries);
        EXPECT_EQ(exits->hits, c.exits);
    }
}

}  // namespace
}  // namespace bb::test
