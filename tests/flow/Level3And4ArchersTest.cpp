// The archers of levels 3 and 4 from the player's side: each stands on its perch in clear sight of
// the step-out eye, attacks from the start, and its aimed arrows get past the level's blocks.
#include <algorithm>
#include <vector>

#include "archery/ArcheryTestSupport.h"
#include "archery/Player.h"
#include "bot/AutoPlaySight.h"
#include "enemies/EnemyShoot.h"
#include "enemies/PlayerHit.h"
#include "flow/LevelTestSupport.h"
#include "flow/SceneVocabulary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace bb::test {
namespace {

// Opens levels 3 and 4 in turn and checks the duel with their archers both ways: a ray from the
// step-out eye must reach each head, and each archer's homing arrow must cost a stepped-out player
// the expected HP. An archer is any tagged enemy that carries EnemyShoot, so the tests follow the
// scene and not a list of names. SetUp opens the level before each test, and the arrow test first
// silences all archers and steps the player out.
class ArcherLevel : public ArcheryTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        ArcheryTest::SetUp();
        Open(Scenes::LevelScene(GetParam()));
    }
    std::vector<GameObject*> Archers() {
        std::vector<GameObject*> out;
        for (GameObject* enemy : GameObject::FindGameObjectsWithTag(Tags::Enemy)) {
            if (enemy->GetComponent<EnemyShoot>())
                out.push_back(enemy);
        }
        return out;
    }
    /// The first solid thing between the step-out eye and the archer's head, if any.
    GameObject* Blocker(GameObject& archer) {
        GameObject* head = TaggedPart(archer.GetTransform(), Tags::Head);
        EXPECT_NE(head, nullptr);
        const Vec3 point = BotSight::ZonePoint(*head);
        const Vec3 eye = Button().AimCoords->Position();
        const Vec3 to = point - eye;
        // The ray is as long as the gap to the head, so nothing behind the archer counts. Triggers
        // are passed over, and so are the archer's own parts, which would otherwise be reported as
        // hiding it.
        for (const RaycastHit& hit : Physics::RaycastAll(eye, to, glm::length(to))) {
            if (hit.collider->isTrigger || BotSight::IsPartOf(hit.gameObject, archer))
                continue;
            return hit.gameObject;
        }
        return nullptr;
    }
};

TEST_P(ArcherLevel, EveryArcherAttacksFromTheStartWithItsHeadInClearSightOfTheStepOutEye) {
    const std::vector<GameObject*> archers = Archers();
    // Without this, a level with no archers would pass, as the loop below would check nothing.
    ASSERT_FALSE(archers.empty());
    for (GameObject* archer : archers) {
        SCOPED_TRACE(archer->Name());
        EXPECT_TRUE(archer->GetComponent<EnemyShoot>()->shoot);
        GameObject* blocker = Blocker(*archer);
        EXPECT_EQ(blocker, nullptr) << "hidden behind " << (blocker ? blocker->Name() : "");
    }
}

TEST_P(ArcherLevel, EveryArchersAimedArrowReachesAPlayerWhoHasSteppedOut) {
    for (GameObject* archer : Archers())
        archer->GetComponent<EnemyShoot>()->shoot = false;  // one shot at a time, on demand
    ASSERT_TRUE(PressUntilDrawn());
    auto* body = GameObject::FindWithTag(Tags::Player)->GetComponent<Player>();
    const auto* hits = GameObject::FindWithTag(Tags::TargetPlayer)->GetComponent<PlayerHit>();
    for (GameObject* archer : Archers()) {
        SCOPED_TRACE(archer->Name());
        auto* shooter = archer->GetComponent<EnemyShoot>();
        // HP is read again for each archer because the hits before it have already lowered it.
        const int before = body->HP;
        shooter->ShootWithRoll(1);  // a hit shot: the homing arrow
        Ref<GameObject> arrow = GameObject::FindWithTag(Tags::ArrowEnemy);
        ASSERT_TRUE(arrow);
        Vec3 last = arrow->GetTransform().Position();
        // The flight is followed for at most 300 frames, five seconds, and ends early when the
        // arrow is destroyed or switched off. Its position is stored before each frame, as it may
        // no longer exist after one.
        for (int frame = 0; frame < 5 * 60 && arrow && arrow->ActiveInHierarchy(); ++frame) {
            last = arrow->GetTransform().Position();
            Frames(1);
        }
        // A hit costs the damage less the defence, but at least 1: damage 10 against defence 3
        // takes 7, and damage 3 against defence 5 still takes 1.
        EXPECT_EQ(body->HP, before - std::max(1, shooter->Damage - hits->Defence))
            << "the arrow ended near " << last.x << ", " << last.y << ", " << last.z;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ArcherLevel, ::testing::Values(3, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace bb::test
