// Trigger contacts and overlap queries, which only ask whether shapes overlap: they must begin
// at the first real overlap, hold while shapes sink deep into each other, and end once apart.
#include "platform/physics/PhysicsTestSupport.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bb::test {
namespace {

using PhysicsOverlap = PhysicsTest;

enum class Shape { Box, Sphere, Capsule };

struct Approach {
    const char* name;
    Shape mover;          // half a unit across along x (a box 1 wide, a sphere of radius 0.5)
    bool moverIsTrigger;  // else the fixed zone is the trigger
    float zoneYaw;        // degrees; at 45 the unit box meets the mover with an edge
    friend void PrintTo(const Approach& c, std::ostream* os) { *os << c.name; }
};

void AddShape(GameObject* go, Shape s, bool trigger) {
    switch (s) {
        case Shape::Box: {
            auto* c = go->AddComponent<BoxCollider>();
            c->isTrigger = trigger;
            break;
        }
        case Shape::Sphere: {
            auto* c = go->AddComponent<SphereCollider>();
            c->radius = 0.5f;
            c->isTrigger = trigger;
            break;
        }
        case Shape::Capsule: {
            auto* c = go->AddComponent<CapsuleCollider>();
            c->radius = 0.5f;
            c->height = 3;
            c->isTrigger = trigger;
            break;
        }
    }
}

class TriggerApproach : public PhysicsTest, public ::testing::WithParamInterface<Approach> {};

TEST_P(TriggerApproach, EntersAtTheFirstOverlapHoldsWhenDeepAndExitsOnceApart) {
    const Approach& c = GetParam();
    GameObject* zone = Make("Zone", {0, 0, 0});
    AddShape(zone, Shape::Box, !c.moverIsTrigger);
    zone->GetTransform().SetRotation(glm::angleAxis(glm::radians(c.zoneYaw), Vec3(0, 1, 0)));
    // The zone's reach along x: half its width, or half its diagonal when turned by 45.
    const float reach = c.zoneYaw == 0 ? 0.5f : 0.5f * std::sqrt(2.0f);
    GameObject* mover = Make("Mover", {5, 0, 0});
    AddShape(mover, c.mover, c.moverIsTrigger);
    AddBody(mover, 1, false)->isKinematic = true;
    auto* log = mover->AddComponent<PhysicsContactLog>();
    // Gaps between the surfaces, step by step: closing in, touching, deep inside, apart again.
    struct Stop {
        float gap;
        std::vector<std::string> lines;  // the log after that step
    };
    const std::vector<Stop> stops = {
        {0.3f, {}},
        {0.01f, {}},
        {-0.02f, {"enter:Zone"}},
        {-0.9f, {"enter:Zone"}},  // the centres nearly meet
        {-0.2f, {"enter:Zone"}},
        {0.1f, {"enter:Zone", "exit:Zone"}},
        {-0.05f, {"enter:Zone", "exit:Zone", "enter:Zone"}},
    };
    for (const Stop& s : stops) {
        mover->GetTransform().SetPosition({reach + 0.5f + s.gap, 0, 0});
        Steps(1);
        EXPECT_EQ(log->lines, s.lines) << c.name << " at a gap of " << s.gap;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerApproach,
    ::testing::Values(Approach{"BoxIntoTriggerBox", Shape::Box, false, 0},
                      Approach{"TriggerBoxIntoBox", Shape::Box, true, 0},
                      Approach{"BoxIntoTurnedTriggerBox", Shape::Box, false, 45},
                      Approach{"SphereIntoTriggerBox", Shape::Sphere, false, 0},
                      Approach{"TriggerCapsuleIntoTurnedBox", Shape::Capsule, true, 45},
                      Approach{"CapsuleIntoTriggerBox", Shape::Capsule, false, 0}),
    [](const ::testing::TestParamInfo<Approach>& info) { return std::string(info.param.name); });

TEST_F(PhysicsOverlap, OverlapSphereCountsDeepAndShallowOverlapsButNotANearMiss) {
    GameObject* pillar = Make("Pillar", {0, 0, 0});
    AddShape(pillar, Shape::Capsule, false);
    GameObject* block = Make("Block", {10, 0, 0});
    AddShape(block, Shape::Box, false);
    block->GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), Vec3(1, 1, 0)));
    struct Probe {
        Vec3 at;
        float radius;
        bool found;
    };
    for (const auto& [target, probes] :
         {std::pair<GameObject*, std::vector<Probe>>{
              pillar,
              {{{0, 0, 0}, 0.1f, true},      // wholly inside
               {{0, 1.4f, 0}, 0.2f, true},   // in the cap
               {{0.69f, 0, 0}, 0.2f, true},  // a hair into the side
               {{0.72f, 0, 0}, 0.2f, false},
               {{0, 2.03f, 0}, 0.5f, false}}},
          {block, {{{10, 0, 0}, 0.05f, true}, {{10, 1.5f, 0}, 0.3f, false}}}}) {
        for (const Probe& p : probes) {
            const std::vector<Collider*> found = Physics::OverlapSphere(p.at, p.radius);
            const bool hit = std::find(found.begin(), found.end(),
                                       target->GetComponent<Collider>()) != found.end();
            EXPECT_EQ(hit, p.found) << target->Name() << " probe at " << p.at.x << ", " << p.at.y
                                    << " radius " << p.radius;
        }
    }
}

}  // namespace
}  // namespace bb::test
