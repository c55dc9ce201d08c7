// A creature's brain on a real level: patrol pauses, aggression by kind, escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "enemies/AICharacterControl.h"
#include "enemies/EnemyShoot.h"
#include "enemies/ThirdPersonCharacter.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneLoader.h"

namespace bb {
namespace {

// A flat yard with three waypoints in a ring, two escape points and the creepers' goal.
const char* kYard = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]},
  {"name": "Nav", "components": [{"type": "NavMeshSurface"}]},
  {"name": "W0", "tag": "Waypoint", "position": [0, 0.5, 0],
   "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 1, 1]}}]},
  {"name": "W1", "tag": "Waypoint", "position": [6, 0.5, 0],
   "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 1, 1]}}]},
  {"name": "W2", "tag": "Waypoint", "position": [6, 0.5, 6],
   "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 1, 1]}}]},
  {"name": "E0", "position": [-8, 0, -8]},
  {"name": "E1", "position": [-8, 0, 8]},
  {"name": "Goal", "tag": "WayToPlayer", "position": [10, 0, -10]},
  {"name": "Walker", "tag": "Enemy", "position": [0, 0, 0],
   "components": [
     {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
     {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 2, "center": [0, 1, 0]}},
     {"type": "NavMeshAgent", "fields": {"speed": 3, "stoppingDistance": 0.1, "radius": 0.4}},
     {"type": "ThirdPersonCharacter", "fields": {"HP": 30}},
     {"type": "AICharacterControl", "fields": {
        "Waypoints": ["W0", "W1", "W2"], "EscapePoints": ["E0", "E1"],
        "WaitTimeMin": 1, "WaitTimeMax": 2}}]}]})";

// Runs one walker in the yard above, starting at W0's place in the ring. The engine owns the
// objects, so ai and agent are valid until the next Build() and must not be kept across it.
class AICharacterControlTest : public ::testing::Test {
  protected:
    std::unique_ptr<Engine> engine;
    AICharacterControl* ai = nullptr;
    NavMeshAgent* agent = nullptr;

    void SetUp() override { Build(); }
    /// A fresh engine with the yard, for each case of a table.
    void Build() {
        // Seeded before the engine exists, so random draws made while the yard is loaded or run
        // start from the same state in each build.
        Random::Seed(7);
        ai = nullptr;
        // The old engine is destroyed before the new one is constructed. Assigning directly would
        // construct the second while the first was still alive, and GameObject::Find takes no
        // engine to tell them apart.
        engine.reset();
        engine = std::make_unique<Engine>();
        auto roots = engine->Loader().BuildFromText(kYard, "yard.json");
        engine->AddToScene(roots);
        GameObject* walker = GameObject::Find("Walker");
        ai = walker->GetComponent<AICharacterControl>();
        agent = walker->GetComponent<NavMeshAgent>();
    }
    // The frame count is cut down to a whole number: 2.5 s is 150 frames.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i)
            engine->RunOneFrame(1.0 / 60);
    }
    // Height is left out because the waypoints sit at y = 0.5 while the walker starts on the
    // ground at y = 0. A full 3D distance would never fall below that difference.
    static float Flat(const Vec3& a, const Vec3& b) {
        return glm::length(Vec2(a.x - b.x, a.z - b.z));
    }
    std::string TargetName() const { return ai->target ? ai->target->Name() : "none"; }
    Vec3 WalkerAt() const { return ai->GetTransform().Position(); }
};

TEST_F(AICharacterControlTest, PatrolWalksTheRingPausingAtEachWaypoint) {
    // Waypoints hide until they are the target; the walker stands one pause before it sets off.
    EXPECT_FALSE(ai->Waypoints[1]->ActiveSelf());
    // 0.9 s is less than the shortest pause of 1 s, so whatever length was drawn, no target may be
    // chosen yet.
    Seconds(0.9f);
    EXPECT_EQ(TargetName(), "none");

    // A pause runs from touching the waypoint's trigger to the next waypoint coming up.
    std::vector<std::string> visited;
    std::vector<float> pauses;
    // A negative value means the walker is still on its way. From 0 upward it is the time since
    // arrival.
    float sinceArrival = -1;
    // Stops at the fourth change of target, or after 30 s if the walker gets stuck, in which case
    // the list below comes out short.
    for (int i = 0; i < 60 * 30 && visited.size() < 4; ++i) {
        const std::string before = TargetName();
        engine->RunOneFrame(1.0 / 60);
        // Arrival is judged at 0.9 m, where the walker touches the trigger head-on: 0.5 m for half
        // the waypoint's box plus 0.4 m for the capsule's radius.
        if (sinceArrival >= 0)
            sinceArrival += 1.0f / 60;
        else if (ai->target && Flat(WalkerAt(), ai->target->GetTransform().Position()) < 0.9f)
            sinceArrival = 0;
        if (TargetName() != before) {
            visited.push_back(TargetName());
            // The first change ends the opening pause, which had no arrival to time from. Four
            // targets therefore give three pauses.
            if (visited.size() > 1)
                pauses.push_back(sinceArrival);
            sinceArrival = -1;
        }
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"W1", "W2", "W0", "W1"}));
    ASSERT_EQ(pauses.size(), 3u);
    for (float pause : pauses) {
        // The 0.05 s on either side allows for whole frames and for arrival being judged by
        // distance and not by the trigger itself.
        EXPECT_GE(pause, 0.95f);  // the tuned 1..2 s
        EXPECT_LE(pause, 2.05f);
    }
    EXPECT_GT(*std::max_element(pauses.begin(), pauses.end()) -
                  *std::min_element(pauses.begin(), pauses.end()),
              0.05f);                                          // drawn afresh at each waypoint
    EXPECT_LT(glm::length(WalkerAt() - Vec3(0, 0, 0)), 1.0f);  // at W0 when W1 came up again
}

// By 2.5 s even the longest first pause of 2 s is over, so W1 is up and the aggression interrupts
// a walk already under way.
TEST_F(AICharacterControlTest, ZombieAgrRunsToAnEscapePointAndStopsPatrolling) {
    ai->Zombie = true;
    Seconds(2.5f);  // on the way to W1
    ai->Agr();
    EXPECT_TRUE(ai->Agred);
    const std::string picked = TargetName();
    ASSERT_TRUE(picked == "E0" || picked == "E1") << picked;
    // The escape point is drawn at random, so either is accepted, but the stored index has to
    // agree with the target in use.
    EXPECT_EQ(picked, ai->SelectedEscapePoint == 0 ? "E0" : "E1");
    // W1 was showing as the patrol target a moment ago. Turning aggressive has to hide it again.
    EXPECT_FALSE(ai->Waypoints[1]->ActiveSelf());
    EXPECT_TRUE(ai->target->ActiveSelf());
    // Ten seconds is well beyond the longest patrol pause, so a pause still counting down would
    // have had time to replace the target.
    Seconds(10);
    EXPECT_EQ(TargetName(), picked);  // a paused patrol no longer takes over
    EXPECT_LT(glm::length(WalkerAt() - ai->target->GetTransform().Position()), 0.5f);
}

TEST_F(AICharacterControlTest, AZombieRunningPastAnotherWalkersWaypointStillReachesItsGate) {
    ai->Zombie = true;
    Seconds(2.5f);
    ai->Agr();
    // Kept separately so that the later checks compare with the gate first chosen, even if the
    // brain were to change its target.
    Ref<GameObject> gate = ai->target;
    // A waypoint another walker is heading for, live on the runner's way.
    GameObject& crossed = *ai->Waypoints[0];
    crossed.SetActive(true);
    // Calling the handler directly makes the crossing certain, whichever gate was drawn and
    // whatever path leads there. The touched waypoint is not the runner's target, so the touch
    // must not count as an arrival.
    ai->OnTriggerEnter(*crossed.GetComponent<Collider>());
    EXPECT_TRUE(gate->ActiveSelf());
    Seconds(10);
    EXPECT_EQ(ai->target.Get(), gate.Get());
    EXPECT_LT(Flat(WalkerAt(), gate->GetTransform().Position()), 0.5f);
}

TEST_F(AICharacterControlTest, AgrAndStopAgrByKind) {
    struct Case {
        const char* kind;
        const char* target;
        float speed;
        bool shoots;
    };
    // The creeper walks to the goal, slowed from the yard's speed of 3 to 0.8. Both archer kinds
    // stand still with no target and shoot.
    const Case cases[] = {{"Creeper", "Goal", 0.8f, false},
                          {"Skeleton", "none", 0, true},
                          {"Pillager", "none", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Agr changes the speed, the target and the flags, so each kind starts from a new yard
        // instead of inheriting the previous kind's state.
        Build();
        const std::string kind = c.kind;
        ai->Creeper = kind == "Creeper";
        ai->Skeleton = kind == "Skeleton";
        ai->Pillager = kind == "Pillager";
        // The creeper gets a shooter too. Its case then proves that aggression leaves shooting
        // off, not merely that there was nothing to shoot with.
        auto* shoot = ai->GetGameObject().AddComponent<EnemyShoot>();
        engine->RunOneFrame(1.0 / 60);
        ai->Agr();
        EXPECT_TRUE(ai->Agred);
        EXPECT_EQ(TargetName(), c.target);
        EXPECT_FLOAT_EQ(agent->speed, c.speed);
        EXPECT_EQ(shoot->shoot, c.shoots);
        ai->StopAgr();
        EXPECT_FALSE(ai->Agred);
        EXPECT_FALSE(shoot->shoot);
    }
}

TEST_F(AICharacterControlTest, AnAggressiveWalkerWithoutAKindStaysWhereItIs) {
    Seconds(0.5f);  // still in its first pause
    ai->Agr();
    EXPECT_TRUE(ai->Agred);
    // These 3 s outlast the longest pause of 2 s. A patrol still running underneath would have
    // picked W1 by now, so aggression stops the patrol even when no kind tells the walker what to
    // do instead.
    Seconds(3);
    EXPECT_EQ(TargetName(), "none");
    EXPECT_LT(glm::length(WalkerAt()), 0.1f);
}

// No frames run here, so the result comes from Agr() alone: it has to refuse a dead walker before
// it touches the flag or the target.
TEST_F(AICharacterControlTest, AgrOnADeadWalkerDoesNothing) {
    ai->Zombie = true;
    ai->Dead = true;
    ai->Agr();
    EXPECT_FALSE(ai->Agred);
    EXPECT_EQ(TargetName(), "none");
}

}  // namespace
}  // namespace bb
