// Fast small bodies (arrows) never pass a thin collider unreported.
#include "platform/physics/PhysicsTestSupport.h"

namespace bb::test {

// Fires a hundred small boxes at a thin target and requires each to be reported exactly once, for
// several pairings of solid, trigger and kinematic. A FastCase picks the pairing, each shot
// carries its own contact log, and the logs are tallied after all shots have had time to arrive.
struct FastCase {
    const char* name;
    bool arrowTrigger;
    bool targetTrigger;
    bool targetKinematic;  // a hit zone on an animated bone
    friend void PrintTo(const FastCase& c, std::ostream* os) { *os << c.name; }
};

class PhysicsFastBodies : public PhysicsTest, public ::testing::WithParamInterface<FastCase> {};

TEST_P(PhysicsFastBodies, HundredShotsAtAThinTargetAreAllReported) {
    const FastCase& c = GetParam();
    GameObject* target = StaticBox("Target", {0, 0, 30}, {4, 4, 0.3f}, c.targetTrigger);
    if (c.targetKinematic)
        AddBody(target)->isKinematic = true;
    std::vector<PhysicsContactLog*> logs;
    for (int i = 0; i < 100; ++i) {
        // The remainder gives the column and the integer division the row: a grid from -1.35 to
        // 1.35, inside the 4 x 4 target and spaced so that shots do not touch each other.
        GameObject* arrow = Make("Arrow", {-1.35f + 0.3f * static_cast<float>(i % 10),
                                           -1.35f + 0.3f * static_cast<float>(i / 10), 0});
        AddBox(arrow, {0.05f, 0.05f, 0.5f}, c.arrowTrigger);
        Rigidbody* rb = AddBody(arrow, 0.1f, false);
        // At 60 units per second a step covers 1.2 units, four times the target's thickness, so
        // checking positions step by step could miss it.
        rb->continuous = true;
        rb->SetVelocity({0, 0, 30 + 30 * static_cast<float>(i) / 99});
        logs.push_back(arrow->AddComponent<PhysicsContactLog>());
    }
    Steps(75);  // the slowest shot arrives after a second
    const bool trigger = c.arrowTrigger || c.targetTrigger;
    const std::string expected = trigger ? "enter:Target" : "hit:Target";
    int reported = 0;
    int stopped = 0;
    for (PhysicsContactLog* log : logs) {
        reported += log->Count(expected) == 1 ? 1 : 0;
        // The near face is at 30 - 0.15 = 29.85 and half an arrow is 0.25, so a stopped arrow's
        // centre is near 29.6.
        stopped += log->GetTransform().Position().z < 29.85f - 0.2f ? 1 : 0;
    }
    EXPECT_EQ(reported, 100);
    EXPECT_EQ(stopped, trigger ? 0 : 100);  // solid shots stop at the face, others fly on
}

INSTANTIATE_TEST_SUITE_P(Targets, PhysicsFastBodies,
                         ::testing::Values(FastCase{"SolidArrowSolidTarget", false, false, false},
                                           FastCase{"SolidArrowTriggerTarget", false, true, false},
                                           FastCase{"TriggerArrowSolidHitZone", true, false, true},
                                           FastCase{"TriggerArrowTriggerHitZone", true, true,
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace bb::test
