// A creature's death: once only, AI stopped, a ragdoll pushed along the arrow, one kill report.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "enemies/AICharacterControl.h"
#include "enemies/ThirdPersonCharacter.h"
#include "flow/WinChecker.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneLoader.h"

namespace bb {
namespace {

// Builds a small level from JSON text and kills its one full creature by each route: a head shot
// through Hitted, a direct Die, and DieExplosion. Bone and Level write the scene, SetUp loads it
// and hands the creature its arrow, and the tests then compare three things that must change
// together: the AI, the six bone bodies and the kill counters. The direction of a push has to be
// in place before the killing call, as DieDirection or as ExplosionDirection. Bodies move only
// while frames run, so positions are read before and after Seconds.
std::string Bone(const char* name, float x, float y, const char* size) {
    return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(, 0], "components": [
      {"type": "Rigidbody", "fields": {"mass": 10}},
      {"type": "BoxCollider", "fields": {"size": )" +
           size + R"(}},
      {"type": "CharacterJoint", "fields": {"connectedBody": "Zombie/Body"}}]})";
}

// BoneRigidBodies fixes the order the tests index by: 0 is the head and 5 the torso, although the
// children are created torso first. HP and HeadDamage are both 30, so a single head shot brings
// health to exactly 0. The arrow is turned 90 degrees about Y, which makes +X its direction of
// flight.
std::string Level() {
    // The torso is the sixth bone, the one the death impulses push.
    return std::string(R"({"objects": [
  {"name": "GameManager", "tag": "GameManager", "components": [{"type": "WinChecker"}]},
  {"name": "Other", "tag": "Enemy"},
  {"name": "Ground", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
  {"name": "Arrow", "position": [-2, 1.2, 0], "rotation": [0, 90, 0]},
  {"name": "Zombie", "tag": "Enemy", "components": [
     {"type": "Animator", "fields": {"controller": "Humanoid"}},
     {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
     {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 2, "center": [0, 1, 0]}},
     {"type": "NavMeshAgent", "fields": {"speed": 3}},
     {"type": "ThirdPersonCharacter", "fields": {"HP": 30, "HeadDamage": 30, "BoneRigidBodies":
        ["Zombie/Head", "Zombie/ArmL", "Zombie/ArmR", "Zombie/LegL", "Zombie/LegR", "Zombie/Body"]}},
     {"type": "AICharacterControl", "fields": {"Zombie": true}}],
   "children": [)") +
           Bone("Body", 0, 1.125f, "[0.5, 0.75, 0.25]") + "," +
           Bone("Head", 0, 1.75f, "[0.45, 0.45, 0.45]") + "," +
           Bone("ArmL", -0.4f, 1.1f, "[0.2, 0.7, 0.2]") + "," +
           Bone("ArmR", 0.4f, 1.1f, "[0.2, 0.7, 0.2]") + "," +
           Bone("LegL", -0.13f, 0.375f, "[0.22, 0.7, 0.22]") + "," +
           Bone("LegR", 0.13f, 0.375f, "[0.22, 0.7, 0.22]") + "]}]}";
}

class ThirdPersonCharacterDeath : public ::testing::Test {
  protected:
    Engine engine;
    ThirdPersonCharacter* body = nullptr;
    AICharacterControl* ai = nullptr;
    WinChecker* checker = nullptr;

    // The seed comes before the load, so random draws repeat from run to run. The 0.2 seconds at
    // the end are 12 frames, enough for a bone that wrongly had gravity to sink before a test
    // looks at it.
    void SetUp() override {
        Random::Seed(11);
        engine.AddToScene(engine.Loader().BuildFromText(Level(), "death.json"));
        GameObject* zombie = GameObject::Find("Zombie");
        body = zombie->GetComponent<ThirdPersonCharacter>();
        ai = zombie->GetComponent<AICharacterControl>();
        checker = GameObject::Find("GameManager")->GetComponent<WinChecker>();
        body->DieDirection = GameObject::Find("Arrow");
        Seconds(0.2f);
    }
    void Seconds(float s) {
        // The cast drops a part of a frame: 0.2 seconds gives 12 frames, 3 seconds gives 180.
        for (int i = 0; i < static_cast<int>(s * 60); ++i)
            engine.RunOneFrame(1.0 / 60);
    }
    Rigidbody* BoneAt(size_t i) const { return body->BoneRigidBodies[i].Get(); }
    // HitHead has to be raised before Hitted reads it, and is lowered again so that a later hit
    // does not count as one to the head.
    void HeadShot() {
        body->HitHead = true;
        body->Hitted();
        body->HitHead = false;
    }
};

TEST_F(ThirdPersonCharacterDeath, BonesFollowTheAnimationWhileAlive) {
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(BoneAt(i)->IsKinematic());
        EXPECT_FALSE(BoneAt(i)->useGravity);
    }
    // 1.125 is the height the level gives the torso, so a bone that had started to fall would show
    // here.
    EXPECT_NEAR(BoneAt(5)->GetTransform().Position().y, 1.125f, 0.01f);
}

TEST_F(ThirdPersonCharacterDeath, AHeadShotKillsIntoARagdollPushedAlongTheArrow) {
    // Both positions are taken while the creature still stands; after the shot there would be
    // nothing to measure the fall against.
    const Vec3 torso = BoneAt(5)->GetTransform().Position();
    const Vec3 head = BoneAt(0)->GetTransform().Position();
    HeadShot();

    EXPECT_TRUE(ai->Dead);
    EXPECT_FALSE(ai->Enabled());
    EXPECT_FLOAT_EQ(ai->agent()->speed, 0);
    EXPECT_FALSE(body->m_Animator->Enabled());
    auto* root = ai->GetGameObject().GetComponent<Rigidbody>();
    // The root must not join the ragdoll: it stays kinematic and stops colliding while the six
    // bones turn dynamic, which is why it can still be at the origin three seconds later.
    EXPECT_TRUE(root->IsKinematic());
    EXPECT_FALSE(root->detectCollisions);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_FALSE(BoneAt(i)->IsKinematic()) << i;
    EXPECT_EQ(checker->DeadEnemies, 1);
    EXPECT_EQ(checker->DeadZombies, 1);

    Seconds(3);
    const Vec3 lay = BoneAt(5)->GetTransform().Position();
    EXPECT_GT(lay.x - torso.x, 0.3f);                                  // the arrow flew along +X
    EXPECT_LT(BoneAt(0)->GetTransform().Position().y, head.y - 0.5f);  // fallen, not standing
    EXPECT_GT(lay.y, -0.1f);                                       // on the ground, not through it
    EXPECT_LT(glm::length(ai->GetTransform().Position()), 0.01f);  // the root stays put
}

TEST_F(ThirdPersonCharacterDeath, ADeadBodyReportsNoSecondKill) {
    HeadShot();
    // Already 0 here, 30 less HeadDamage 30, so the shot into the corpse must leave -30 while Die
    // and DieExplosion take nothing.
    const float hp = body->HP;
    body->Die();
    HeadShot();  // an arrow into the corpse lowers HP only
    body->ExplosionDirection = Vec3(3, 0, 0);
    body->DieExplosion();
    EXPECT_EQ(checker->DeadEnemies, 1);
    EXPECT_EQ(checker->DeadZombies, 1);
    EXPECT_FLOAT_EQ(body->HP, hp - 30);
}

TEST_F(ThirdPersonCharacterDeath, AnExplosionKillsWithoutTouchingHealth) {
    body->ExplosionDirection = Vec3(2, 0, 0);
    body->DieExplosion();
    EXPECT_TRUE(ai->Dead);
    // Health stays at 30 on a dead creature, so HP above zero does not mean alive; ai->Dead does.
    EXPECT_FLOAT_EQ(body->HP, 30);
    EXPECT_EQ(checker->DeadEnemies, 1);
    EXPECT_EQ(checker->DeadZombies, 1);
    const float x = BoneAt(5)->GetTransform().Position().x;
    Seconds(2);
    EXPECT_GT(BoneAt(5)->GetTransform().Position().x, x + 0.3f);  // blown away from the blast
}

TEST_F(ThirdPersonCharacterDeath, AWoundThatLeavesHealthPlaysAReactionAndKeepsTheAI) {
    // One point above HeadDamage: 31 - 30 leaves 1, the smallest whole remainder that must keep
    // the creature alive.
    body->HP = 31;
    HeadShot();
    EXPECT_FALSE(ai->Dead);
    EXPECT_TRUE(ai->Enabled());
    EXPECT_TRUE(BoneAt(5)->IsKinematic());
    EXPECT_EQ(checker->DeadEnemies, 0);
}

}  // namespace
}  // namespace bb
