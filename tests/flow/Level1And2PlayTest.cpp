// The first two levels in play: step-out sight lines, zombies' escape runs, the farm's creeper.
#include <gtest/gtest.h>

#include "archery/ArcheryTestSupport.h"
#include "archery/Player.h"
#include "bot/AutoPlaySight.h"
#include "enemies/AICharacterControl.h"
#include "enemies/Zombie.h"
#include "flow/LevelTestSupport.h"
#include "flow/SceneVocabulary.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UIRect.h"

namespace bb::test {
namespace {

// Plays the first two levels frame by frame and checks when zombies stay calm, when they bolt for
// a gate and what an ignored threat costs the player. Each test opens a scene itself, looks
// creatures up by name, and either fires a physical arrow with Loose, raises the alarm with Agr or
// just waits. It then steps time with Frames or Seconds and reads the creatures' state. Sight is
// judged from the step-out eye, and a lost level by the loss object under the player's root.
class EarlyLevels : public ArcheryTest {
  protected:
    GameObject& Creature(const char* name) {
        GameObject* found = GameObject::Find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    /// Whether a straight line from the step-out eye reaches the creature's head unblocked.
    bool HeadInSight(GameObject& creature) {
        // A creature with no part tagged as a head counts as out of sight, so a check that expects
        // sight fails and does not crash.
        GameObject* head = TaggedPart(creature.GetTransform(), Tags::Head);
        return head && BotSight::InClearSight(Find(Names::AimCoords).GetTransform().Position(),
                                              BotSight::ZonePoint(*head), creature);
    }
    /// An arrow from the step-out spot at the creature's body, `aside` units to its right.
    void Loose(GameObject& creature, float aside = 0) {
        const Vec3 from = Find(Names::AimCoords).GetTransform().Position() + Vec3(0, 0, 1);
        Vec3 at = creature.GetTransform().Position() + Vec3(aside, 1.1f, 0);
        // The lift grows with the distance, which is measured before the lift is added: a body 40
        // units away is aimed at 0.05 * 40 = 2 units higher.
        at.y += 0.05f * Math::Distance(from, at);  // over the arrow's drop
        const Vec3 way = Math::Normalized(at - from);
        GameObject* arrow =
            engine->Instantiate(*engine->Loader().Prefab("Arrow"), from, Math::LookRotation(way));
        auto* body = arrow->GetComponent<Rigidbody>();
        // A kinematic body ignores forces, so the arrow has to be released before the impulse is
        // given. The direction has length 1, so the push is 30 at any range.
        body->SetKinematic(false);
        body->AddForce(way * 30.0f, ForceMode::Impulse);
    }
    bool Lost() {
        // The loss object is reached through its parent's transform and judged by its own active
        // flag; if it is not there, the level reads as not lost.
        Transform* loss = Find(Names::PlayerRoot).GetTransform().Find(Paths::LooseTrigger);
        return loss && loss->GetGameObject().ActiveSelf();
    }
};

// The zombies of the first two levels that run for a gate.
struct RunnerCase {
    const char* scene;
    const char* zombie;
};
// GameScene 2 has two rows and is opened again for each, so the first zombie's run leaves nothing
// behind for the second.
constexpr RunnerCase kRunners[] = {
    {"GameScene 1", "Zombie 3"}, {"GameScene 2", "Zombie 1"}, {"GameScene 2", "Zombie 2"}};

// The order of the shots matters: the runner must stay calm through twenty seconds of arrows at
// the others before it is shot at itself, since its own alarm cannot be undone within the test.
TEST_F(EarlyLevels, TheTutorialTeachesInStepsAndItsFirstShotsAlarmNoOne) {
    Open(Scenes::FirstLevel);
    GameObject& still = Creature("Zombie 1");
    GameObject& walker = Creature("Zombie 2");
    GameObject& runner = Creature("Zombie 3");
    Transform* hintPanel = Find("Hint").GetTransform().Find("Panel");
    ASSERT_NE(hintPanel, nullptr);
    // The panel's place is taken now because the panel is gone about 15 seconds into the level,
    // while the runner's warning is measured only after 20.
    const Rect hint = hintPanel->GetGameObject().GetComponent<UIRect>()->ScreenRect();
    for (GameObject* zombie : {&still, &walker, &runner})
        EXPECT_TRUE(HeadInSight(*zombie)) << zombie->Name() << " stands in the open";
    const Vec3 stillAt = still.GetTransform().Position();
    const Vec3 walkerAt = walker.GetTransform().Position();
    // Arrows at the first two, and past them into the field, before the gate run.
    Loose(still);
    Seconds(5);
    Loose(walker);
    Loose(walker, 6);
    Seconds(15);
    EXPECT_LT(Math::Distance(still.GetTransform().Position(), stillAt), 0.1f) << "it moved";
    EXPECT_GT(Math::Distance(walker.GetTransform().Position(), walkerAt), 2) << "it stood";
    for (GameObject* zombie : {&still, &walker, &runner}) {
        auto* ai = zombie->GetComponent<AICharacterControl>();
        EXPECT_FALSE(ai->Agred) << zombie->Name() << " was alarmed by shots at the others";
    }
    Transform* runnerHint = Find("Hint").GetTransform().Find("Runner");
    ASSERT_NE(runnerHint, nullptr);
    EXPECT_FALSE(runnerHint->GetGameObject().ActiveSelf());
    // An arrow at the one by the gate starts its run, and the hint says so.
    Loose(runner, 0.6f);
    Seconds(0.5);
    EXPECT_TRUE(runner.GetComponent<AICharacterControl>()->Agred);
    // This also needs every parent to be active, so the hint is really on show and not merely
    // switched on.
    EXPECT_TRUE(runnerHint->GetGameObject().ActiveInHierarchy());
    // The run can start while the tutorial's hint still shows: neither may hide the other.
    const Rect warning = runnerHint->GetGameObject().GetComponent<UIRect>()->ScreenRect();
    // Only heights are compared: one box must end where the other begins, or before. Boxes from
    // 100 to 140 and from 140 to 200 pass, as a shared edge is no overlap.
    EXPECT_TRUE(warning.Max().y <= hint.Min().y || hint.Max().y <= warning.Min().y)
        << "the runner's warning overlaps the tutorial hint";
}

TEST_F(EarlyLevels, AFleeingZombieRunsToItsGateLongEnoughToBeStoppedAndStrikesFromThere) {
    for (const RunnerCase& c : kRunners) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.zombie);
        Open(c.scene);
        GameObject& zombie = Creature(c.zombie);
        auto* ai = zombie.GetComponent<AICharacterControl>();
        // The alarm is raised directly, with no arrow in flight, and the clock is read before the
        // next frame, so the measured time covers the whole run.
        ai->Agr();
        ASSERT_TRUE(ai->target) << "no escape point";
        const double start = Time::Seconds();
        auto* arrival = zombie.GetComponent<Zombie>();
        ASSERT_NE(arrival, nullptr) << "no strike on arrival";
        bool sighted = false;
        // The wait ends after 3600 frames, a minute at 60 a second, so a stuck zombie fails the
        // check below and does not hang the test.
        for (int frame = 0; frame < 60 * 60 && !arrival->CameToTarget; ++frame) {
            Frames(1);
            // Sight is sampled twice a second, and a single clear sample is enough; after that no
            // more rays are cast.
            if (frame % 30 == 0)
                sighted = sighted || HeadInSight(zombie);
        }
        ASSERT_TRUE(arrival->CameToTarget) << "never reached its escape point";
        EXPECT_GT(Time::Seconds() - start, 12) << "too short a run to stop it";
        EXPECT_TRUE(sighted) << "it fled out of sight all the way";
        EXPECT_TRUE(ai->agent()->IsOnNavMesh());
        // No frame is stepped after the arrival, so the loss must already be showing by the end of
        // the frame that set CameToTarget.
        EXPECT_TRUE(Lost()) << "a zombie that got out ends the level";
    }
}

TEST_F(EarlyLevels, TheTutorialLevelExplainsTheAimCycleForAWhile) {
    Open(Scenes::FirstLevel);
    Transform* hint = Find("Hint").GetTransform().Find("Panel");
    ASSERT_NE(hint, nullptr);
    // The Ref turns false once its object is destroyed, where a plain pointer would dangle. The
    // last check therefore demands that the panel be gone, not just hidden.
    Ref<GameObject> panel(&hint->GetGameObject());
    // The two waits close in on the moment it goes: still there at 14.5 seconds, gone by 15.5.
    Seconds(14.5);
    EXPECT_TRUE(panel && panel->ActiveInHierarchy());
    Seconds(1);
    EXPECT_FALSE(panel) << "the hint stays up for good";
}

TEST_F(EarlyLevels, AnArrowAtAZombieSendsItAloneRunningForItsGate) {
    for (const RunnerCase& c : kRunners) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.zombie);
        Open(c.scene);
        Seconds(3);
        std::vector<AICharacterControl*> zombies;
        for (GameObject* enemy : GameObject::FindGameObjectsWithTag(Tags::Enemy)) {
            // The enemy tag alone is too wide: an enemy without this AI, or with its Zombie flag
            // off, is left out of the comparison.
            if (auto* ai = enemy->GetComponent<AICharacterControl>(); ai && ai->Zombie) {
                EXPECT_FALSE(ai->Agred) << "calm until the player shoots";
                zombies.push_back(ai);
            }
        }
        // A near miss is enough.
        Loose(Creature(c.zombie), 0.6f);
        Seconds(1);
        for (AICharacterControl* ai : zombies) {
            SCOPED_TRACE(ai->GetGameObject().Name());
            const bool shotAt = ai->GetGameObject().Name() == c.zombie;
            // Comparing with shotAt tests both sides at once: the zombie shot at must be alarmed
            // and bound for an escape point, and each other one must be neither. A null target
            // counts as not bound for one.
            EXPECT_EQ(ai->Agred, shotAt);
            EXPECT_EQ(ai->target && ai->target->Name() == Names::EscapePoint, shotAt);
        }
    }
}

TEST_F(EarlyLevels, TheFarmsCreeperComesOutOfTheBarnAndBlowsUpAtTheCoverUnlessShot) {
    Open("GameScene 2");
    GameObject& creeper = Creature("Creeper 1");
    EXPECT_FALSE(HeadInSight(creeper)) << "it waits inside the barn";
    auto* player = GameObject::FindWithTag(Tags::Player)->GetComponent<Player>();
    const double start = Time::Seconds();
    double inSight = 0;
    // The limit is 5400 frames, or 90 seconds, and the player's death is looked for every 10
    // frames.
    for (int frame = 0; frame < 60 * 90 && !player->Died; frame += 10) {
        Frames(10);
        // Each clear sample adds the 10 frames just played, a sixth of a second, so the 10 seconds
        // asked for below take more than 60 samples. They need not follow one another.
        if (creeper.ActiveInHierarchy() && HeadInSight(creeper))
            inSight += 10.0 / 60;
    }
    ASSERT_TRUE(player->Died) << "the creeper never reached the cover";
    EXPECT_FALSE(creeper.ActiveSelf()) << "it went off";
    EXPECT_GT(Time::Seconds() - start, 20);
    EXPECT_GT(inSight, 10) << "a player must see it coming for a while";
}

}  // namespace
}  // namespace bb::test
