// The fifth level's village: sight lines, the zombies' runs to their gates, the creeper's threat.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "archery/ArcheryTestSupport.h"
#include "archery/Player.h"
#include "bot/AutoPlaySight.h"
#include "enemies/AICharacterControl.h"
#include "enemies/Zombie.h"
#include "flow/LevelTestSupport.h"
#include "flow/SceneVocabulary.h"
#include "flow/WinChecker.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/TriggerEvents.h"

namespace bb::test {
namespace {

// Plays the village level in three ways: an alarmed zombie runs for its gate, the archers and the
// player are checked for clear lines, and a creeper left alone reaches the player in cover.
// Creatures and gates are found by their path below a root object, and the escape runs hide the
// creatures they do not need before time moves on. Waits for an arrival or a blast step frames up
// to a limit, so a stalled creature fails the test and does not hang it. A strike that lands shows
// as a player HP of 0.
constexpr const char* kLevel = "GameScene 5";

class Level5Village : public ArcheryTest {
  protected:
    int PlayerHP() { return GameObject::FindWithTag(Tags::Player)->GetComponent<bb::Player>()->HP; }
    /// An object by its path from a root object of the level.
    static GameObject& At(const std::string& root, const std::string& below) {
        GameObject* top = GameObject::Find(root);
        Transform* found = top ? top->GetTransform().Find(below) : nullptr;
        EXPECT_NE(found, nullptr) << root << "/" << below;
        return found->GetGameObject();
    }
    static void Hide(const char* creature) { At("Creatures", creature).SetActive(false); }
};

struct GateRun {
    const char* zombie;
    // The second zombie is named so that it can be hidden, which leaves one runner in each case.
    const char* other;
    const char* gate;
    // GoogleTest finds this function by the argument's type and prints the case as words, not as
    // raw bytes.
    friend void PrintTo(const GateRun& c, std::ostream* os) { *os << c.zombie << " to " << c.gate; }
};

class Level5Escape : public Level5Village, public ::testing::WithParamInterface<GateRun> {};

TEST_P(Level5Escape, AZombieShotAtRunsForItsGateOnTheMeshInSightAndStrikesThere) {
    const GateRun run = GetParam();
    Open(kLevel);
    // With these hidden, none of them can be the cause of the HP of 0 checked at the end.
    for (const char* other : {"Creeper 1", "Skeleton 1", "Pillager 1", run.other})
        Hide(other);
    GameObject& zombie = At("Creatures", run.zombie);
    GameObject& gate = At("Escape", std::string(run.gate) + "/EscapePoint");
    auto* ai = zombie.GetComponent<AICharacterControl>();
    auto* strike = zombie.GetComponent<Zombie>();
    ASSERT_NE(strike, nullptr);
    // It patrols until an arrow comes its way.
    Seconds(3);
    EXPECT_FALSE(ai->Agred);
    EXPECT_NE(ai->target.Get(), &gate);
    Transform* alarm = zombie.GetTransform().Find("Alarm");
    ASSERT_NE(alarm, nullptr);
    // Raising the trigger's enter event by hand stands in for an arrow passing close by. No frame
    // follows before the next check, so the event itself must set the target.
    alarm->GetGameObject().GetComponent<TriggerEvents>()->onEnter.Invoke();
    ASSERT_EQ(ai->target.Get(), &gate);

    const Vec3 eye = Button().AimCoords->Position();
    GameObject* head = TaggedPart(zombie.GetTransform(), Tags::Head);
    ASSERT_NE(head, nullptr);
    int samples = 0;
    int seen = 0;
    int frames = 0;
    for (; frames < 60 * 60 && !strike->CameToTarget; ++frames) {
        Frames(1);
        // Sight, mesh and height are checked on every thirtieth frame, twice a second, starting
        // with the first.
        if (frames % 30 != 0)
            continue;
        ++samples;
        seen += BotSight::InClearSight(eye, head->GetTransform().Position(), zombie) ? 1 : 0;
        ASSERT_TRUE(ai->agent()->IsOnNavMesh()) << frames;
        ASSERT_NEAR(zombie.GetTransform().Position().y, 0, 0.2f) << frames;
    }
    ASSERT_TRUE(strike->CameToTarget);
    // Long enough to stop it after the creeper, watched nearly all the way.
    EXPECT_GT(frames, 60 * 18);
    // The division rounds down, so the bar is slightly lenient: of 41 samples, 369 / 10 gives 36
    // that must be clear.
    EXPECT_GE(seen, samples * 9 / 10) << seen << " of " << samples;
    EXPECT_LT(glm::distance(zombie.GetTransform().Position(), gate.GetTransform().Position()), 2);
    // The strike gets two frames after the arrival to take effect on the player.
    Frames(2);
    EXPECT_EQ(PlayerHP(), 0);
}

INSTANTIATE_TEST_SUITE_P(EachZombieItsGate, Level5Escape,
                         ::testing::Values(GateRun{"Zombie 1", "Zombie 2", "West Gate"},
                                           GateRun{"Zombie 2", "Zombie 1", "East Gate"}),
                         [](const ::testing::TestParamInfo<GateRun>& info) {
                             std::string name = std::string(info.param.zombie) + info.param.gate;
                             // GoogleTest does not accept spaces in test names, so "Zombie 1" and
                             // "West Gate" become Zombie1WestGate.
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

TEST_F(Level5Village, EachArcherAndTheStepOutSpotHaveAClearLineBothWays) {
    Open(kLevel);
    PressAim();
    Seconds(2);  // stepped out; the archers have turned to the player
    const Vec3 eye = Button().AimCoords->Position();
    const Vec3 target = GameObject::FindWithTag(Tags::TargetPlayer)->GetTransform().Position();
    for (const char* name : {"Skeleton 1", "Pillager 1"}) {
        SCOPED_TRACE(name);
        GameObject& archer = At("Creatures", name);
        EXPECT_TRUE(BotSight::InClearSight(
            eye, TaggedPart(archer.GetTransform(), Tags::Head)->GetTransform().Position(), archer));
        const Transform* gun = archer.GetTransform().Find("GunPivot/Gun");
        ASSERT_NE(gun, nullptr);
        // The way back is a different line, from the gun to the player's target and not from eye
        // to head, so the first being clear proves nothing about it.
        EXPECT_TRUE(BotSight::InClearSight(gun->Position(), target, archer));
    }
}

TEST_F(Level5Village, TheCreeperLeftAloneWalksUpOverTheBridgeAndBlastsThePlayerInCover) {
    Open(kLevel);
    auto* checker = GameObject::FindWithTag(Tags::GameManager)->GetComponent<WinChecker>();
    Ref<GameObject> creeper(&At("Creatures", "Creeper 1"));
    // After 20 seconds the creeper must still be on its way and the player unhurt, which gives the
    // player that long to act.
    Seconds(20);
    EXPECT_TRUE(creeper->ActiveSelf());
    EXPECT_EQ(PlayerHP(), 100);
    // It then has at most 40 seconds more. The blast is noticed by the creeper being switched off,
    // and HP is read two frames later.
    for (int frame = 0; frame < 60 * 40 && creeper->ActiveSelf(); ++frame)
        Frames(1);
    EXPECT_FALSE(creeper->ActiveSelf());
    Frames(2);
    EXPECT_EQ(PlayerHP(), 0);
    // A creeper that blew itself up must not be counted as one the player killed.
    EXPECT_EQ(checker->DeadCreepers, 0);
}

}  // namespace
}  // namespace bb::test
