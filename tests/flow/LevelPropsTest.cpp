// No loose prop of a shipped level can be knocked by an enemy arrow into the player's place.
#include <gtest/gtest.h>

#include <algorithm>

#include "archery/AddForceFromArrow.h"
#include "archery/ArcheryTestSupport.h"
#include "enemies/EnemyShoot.h"
#include "flow/LevelTestSupport.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace bb::test {
namespace {

/// The point of the segment a-b nearest to `p`.
Vec3 Nearest(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 d = b - a;
    return a + d * std::clamp(glm::dot(p - a, d) / std::max(glm::dot(d, d), 1e-6f), 0.0f, 1.0f);
}

/// Distance from `p` to the segment a-b, measured on the ground plane.
float GroundDistance(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ground(1, 0, 1);
    return glm::length((p - Nearest(p, a, b)) * ground);
}

class LevelProps : public ArcheryTest, public ::testing::WithParamInterface<int> {};

// Archers shoot at the player, and their misses drop short, so a prop under an archer's line of
// fire is knocked towards the player; one that slides into the place where the player steps out
// ends up in the aiming view.
TEST_P(LevelProps, NoPropAnEnemyArrowKnocksReachesWhereThePlayerStepsOut) {
    Random::Seed(1);
    Open(Scenes::LevelScene(GetParam()));
    GameObject* rig = GameObject::Find("PlayerRoot");
    ASSERT_NE(rig, nullptr);
    Transform* aim = rig->GetTransform().Find("CameraRig/Pivot/AimCoords");
    GameObject* target = GameObject::FindWithTag(Tags::TargetPlayer);
    ASSERT_TRUE(aim && target);
    const Vec3 cover = rig->GetTransform().Position();
    const Vec3 out = aim->Position();
    const Vec3 aimedAt = target->GetTransform().Position();
    std::vector<Vec3> archers;
    for (const auto& object : engine->Objects()) {
        if (object->GetComponent<EnemyShoot>() && object->ActiveInHierarchy())
            archers.push_back(object->GetTransform().Position() + Vec3(0, 1.5f, 0));
    }

    struct Prop {
        GameObject* object;
        float closest;
    };
    std::vector<Prop> props;
    GameObject* arrow = engine->CreateObject("EnemyArrow");
    Collider& contact = *arrow->AddComponent<BoxCollider>();
    arrow->SetTag(Tags::ArrowEnemy);
    for (const auto& object : engine->Objects()) {
        auto* push = object->GetComponent<AddForceFromArrow>();
        auto* body = object->GetComponent<Rigidbody>();
        if (!push || !body || !body->isKinematic || !object->ActiveInHierarchy())
            continue;
        const Vec3 at = object->GetTransform().Position();
        const auto inLine = std::find_if(archers.begin(), archers.end(), [&](Vec3 archer) {
            return GroundDistance(at, archer, aimedAt) < 1.2f;
        });
        if (inLine == archers.end())
            continue;
        arrow->GetTransform().SetPosition(at);
        arrow->GetTransform().SetForward(Math::Normalized(aimedAt - *inLine));
        push->OnTriggerEnter(contact);
        props.push_back({object.get(), GroundDistance(at, cover, out)});
    }
    arrow->SetActive(false);
    for (int frame = 0; !props.empty() && frame < 4 * 60; ++frame) {
        Frames(1);
        for (Prop& prop : props)
            prop.closest = std::min(
                prop.closest, GroundDistance(prop.object->GetTransform().Position(), cover, out));
    }
    for (const Prop& prop : props)
        EXPECT_GT(prop.closest, 1.0f)
            << prop.object->GetTransform().Path() << " slides into the player's place";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelProps, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace bb::test
