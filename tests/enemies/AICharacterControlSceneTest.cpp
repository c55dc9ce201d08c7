// The first level's zombies: they patrol their waypoints on the level's mesh and die into ragdolls.
#include <gtest/gtest.h>

#include "archery/ArcheryTestSupport.h"
#include "enemies/AICharacterControl.h"
#include "enemies/ThirdPersonCharacter.h"
#include "flow/SceneVocabulary.h"
#include "flow/WinChecker.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"

namespace bb::test {
namespace {

using FirstLevelZombies = ArcheryTest;

// The seed fixes the random pause, so the run is repeatable. The loop allows 540 frames, 9 s at 60
// a second, which leaves about 3 s of walking after the longest pause.
TEST_F(FirstLevelZombies, APatrollingZombieWalksTowardItsSecondWaypoint) {
    Random::Seed(3);
    Open(Scenes::FirstLevel);
    GameObject* zombie = GameObject::Find("Zombie 2");  // the tutorial's walker
    const Vec3 start = zombie->GetTransform().Position();
    // One pause of at most 6 s, then it walks.
    for (int frame = 0; frame < 60 * 9; ++frame) {
        Frames(1);
        // Leaving the loop after the first metre keeps the zombie on its first leg. Waiting longer
        // could let it arrive and take another target before the name is checked.
        if (glm::length(zombie->GetTransform().Position() - start) > 1.0f)
            break;
    }
    auto* ai = zombie->GetComponent<AICharacterControl>();
    ASSERT_TRUE(ai->target);
    EXPECT_EQ(ai->target->Name(), "Zombie 2 B");
    EXPECT_TRUE(ai->target->ActiveSelf());
    EXPECT_TRUE(ai->agent()->IsOnNavMesh());
    EXPECT_GT(glm::length(zombie->GetTransform().Position() - start), 1.0f);
}

TEST_F(FirstLevelZombies, AKilledZombieFallsAndIsCountedOnce) {
    Open(Scenes::FirstLevel);
    auto* checker = GameObject::FindWithTag(Tags::GameManager)->GetComponent<WinChecker>();
    ASSERT_NE(checker, nullptr);
    GameObject* zombie = GameObject::Find("Zombie 1");
    auto* body = zombie->GetComponent<ThirdPersonCharacter>();
    // Bone 5 is read at the end of the test, so at least six bodies are needed.
    ASSERT_GE(body->BoneRigidBodies.size(), 6u);
    const float headY = body->BoneRigidBodies[0]->GetTransform().Position().y;
    body->DieDirection = GameObject::Find("PlayerRoot");
    body->HitHead = true;
    body->Hitted();
    // The second hit lands on a body that is already dead. Both counters below must still read 1.
    body->Hitted();
    body->HitHead = false;
    EXPECT_TRUE(zombie->GetComponent<AICharacterControl>()->Dead);
    EXPECT_EQ(checker->DeadEnemies, 1);
    EXPECT_EQ(checker->DeadZombies, 1);
    Frames(120);
    EXPECT_LT(body->BoneRigidBodies[0]->GetTransform().Position().y, headY - 0.5f);
    // The upper bound above shows that the body fell; this lower bound shows that the ragdoll did
    // not sink through the floor.
    EXPECT_GT(body->BoneRigidBodies[5]->GetTransform().Position().y, -0.2f);
}

}  // namespace
}  // namespace bb::test
