// Every place a creature of a shipped level starts at, patrols to or runs to can be aimed at
// from where the player steps out: the view turns only so far, a walker keeps coming back to
// its waypoints, and a runner's last steps before its gate are the last chance at it.
// Endermen are left out (they are never to be shot), and so is a point at the player's own
// place (a creeper's last).
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "archery/ArcheryTestSupport.h"
#include "archery/ForCamRotate.h"
#include "enemies/AICharacterControl.h"
#include "enemies/Enderman.h"
#include "flow/LevelTestSupport.h"

namespace bb::test {
namespace {

class LevelReach : public ArcheryTest, public ::testing::WithParamInterface<int> {};

/// The turn (degrees, right positive) that puts the aim of a camera `side` units right of the
/// turning point on `p`, given in the turning point's unturned frame; NaN for a point closer
/// than `side`, where the player stands.
float TurnToAimAt(Vec3 p, float side) {
    // The aim runs along the turned forward, `side` to the right of the turning point, so it
    // meets p where p.x cos(t) - p.z sin(t) = side, with p ahead.
    const float reach = std::hypot(p.x, p.z);
    if (reach <= std::abs(side))
        return NAN;
    const float base = std::atan2(p.z, p.x);
    float best = NAN;
    for (float t : {std::acos(side / reach) - base, -std::acos(side / reach) - base}) {
        t = std::remainder(t, 2 * Math::Pi);
        const bool ahead = p.x * std::sin(t) + p.z * std::cos(t) > 0;
        if (ahead && (std::isnan(best) || std::abs(t) < std::abs(best)))
            best = t;
    }
    return best * Math::Rad2Deg;
}

TEST_P(LevelReach, EveryStartPatrolPointAndGateLiesWithinTheViewsTurn) {
    Open(Scenes::LevelScene(GetParam()));
    GameObject* rigObject = GameObject::FindWithTag(Tags::CameraTP);
    ASSERT_NE(rigObject, nullptr);
    const auto* rig = rigObject->GetComponent<ForCamRotate>();
    Transform* pivot = GameObject::Find("PlayerRoot")->GetTransform().Find("CameraRig/Pivot");
    ASSERT_TRUE(rig && pivot);
    Transform* aim = pivot->Find("AimCoords");
    ASSERT_NE(aim, nullptr);
    const float side = aim->LocalPosition().x;
    for (const auto& object : engine->Objects()) {
        const auto* ai = object->GetComponent<AICharacterControl>();
        if (!ai || object->GetComponent<Enderman>())
            continue;
        std::vector<std::pair<const char*, const GameObject*>> places{{"starts at", object.get()}};
        for (const Ref<GameObject>& waypoint : ai->Waypoints)
            places.emplace_back("walks to", waypoint.Get());
        for (const Ref<GameObject>& gate : ai->EscapePoints)
            places.emplace_back("runs to", gate.Get());
        for (const auto& [what, place] : places) {
            if (!place)
                continue;
            const float turn =
                TurnToAimAt(pivot->InverseTransformPoint(place->GetTransform().Position()), side);
            EXPECT_TRUE(std::isnan(turn) ||
                        (turn >= rig->HorizontalMin && turn <= rig->HorizontalMax))
                << object->Name() << " " << what << " " << place->GetTransform().Path()
                << ", which needs a turn of " << turn << " degrees";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelReach, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace bb::test
