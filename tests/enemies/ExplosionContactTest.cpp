// A creeper's blast reaching a shipped zombie through the physics contacts: one death, a push away.
#include <gtest/gtest.h>

#include <memory>

#include "BuildPaths.h"
#include "enemies/AICharacterControl.h"
#include "enemies/CreeperDetonate.h"
#include "enemies/ThirdPersonCharacter.h"
#include "flow/SceneVocabulary.h"
#include "flow/WinChecker.h"
#include "platform/core/Assets.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/Prefs.h"

namespace bb::test {
namespace {

// Builds a small level by hand with one zombie at its middle, sets off creepers beside it and
// reads what the contacts did. SetUp makes the engine, the checker that counts deaths, the ground
// and the zombie; Bang then adds a creeper, and nothing reaches the zombie until Steps runs
// frames. The tests call SetUp again for each case, so counts start from zero every time. Pointers
// taken from an earlier level are dead after that call and must be fetched anew.
class ExplosionContact : public ::testing::Test {
  protected:
    /// A fresh level for each case of a table.
    void SetUp() override {
        // The old engine goes before its store is replaced, so no object of the last case outlives
        // the prefs it ran with.
        engine.reset();
        Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
        store = PrefsStore::OpenInMemory();
        Prefs::Install(store.get());
        engine = std::make_unique<Engine>();
        GameObject* hub = engine->CreateObject("GameManager");
        hub->SetTag(Tags::GameManager);
        checker = hub->AddComponent<WinChecker>();
        engine->CreateObject("Other")->SetTag(Tags::Enemy);  // the level is not won by this death
        GameObject* ground = engine->CreateObject("Ground");
        // One unit thick and centred at -0.5, so its top is at y = 0, where the zombie's feet are.
        ground->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->size = Vec3(40, 1, 40);
        zombie = engine->Instantiate(*engine->Loader().Prefab("Zombie"));
        body = zombie->GetComponent<ThirdPersonCharacter>();
        Steps(10);
    }
    void TearDown() override {
        engine.reset();
        Prefs::Install(nullptr);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine->RunOneFrame(0.02);
    }
    /// A creeper that blows up now, `x` along the ground from the zombie.
    void Bang(float x) {
        GameObject* creeper = engine->CreateObject("Creeper");
        creeper->GetTransform().SetPosition(Vec3(x, 0, 0));
        auto* fuse = creeper->AddComponent<CreeperDetonate>();
        fuse->Explosion = engine->Loader().Prefab("BigExplosion");
        fuse->Bang();
    }
    // A bone's rigidbody moves with the ragdoll while the zombie's root does not, so a throw has
    // to be measured here.
    Vec3 Torso() const { return body->BoneRigidBodies[5]->GetTransform().Position(); }

    std::unique_ptr<PrefsStore> store;
    std::unique_ptr<Engine> engine;
    WinChecker* checker = nullptr;
    GameObject* zombie = nullptr;
    ThirdPersonCharacter* body = nullptr;
};

TEST_F(ExplosionContact, ABlastKillsAZombieInItAndThrowsItsRagdollAwayFromTheBlast) {
    for (float side : {-2.5f, 2.5f}) {
        SCOPED_TRACE(side);
        SetUp();
        const Vec3 torso = Torso();
        Bang(side);
        Steps(2);
        auto* ai = zombie->GetComponent<AICharacterControl>();
        ASSERT_TRUE(ai->Dead) << "the blast's contact reached the body";
        EXPECT_FLOAT_EQ(body->HP, 30) << "a blast does not work through health";
        // The direction runs from blast to zombie and keeps its length: a blast at x = -2.5 gives
        // +2.5, not 1.
        EXPECT_NEAR(body->ExplosionDirection.x, -side, 1e-4f);
        EXPECT_EQ(checker->DeadZombies, 1);
        EXPECT_EQ(checker->DeadEnemies, 2) << "the creeper and the zombie";
        Steps(100);
        const Vec3 moved = Torso() - torso;
        // The product is positive only for a move away from the blast. For side = -2.5 a move of
        // +0.2 gives 0.5 and passes; the least that passes is just over 0.12.
        EXPECT_GT(-side * moved.x, 0.3f) << "thrown away from the blast";
        EXPECT_LT(glm::length(zombie->GetTransform().Position()), 0.01f) << "the root stays put";
    }
}

TEST_F(ExplosionContact, ABodyKilledOnceTakesNoSecondDeathFromAnotherBlast) {
    struct Case {
        const char* name;
        int stepsBetween;  // 0: both blasts reach it in the same step
        bool shotFirst;
    };
    for (Case c : {Case{"two blasts at once", 0, false}, Case{"a later blast", 50, false},
                   Case{"a blast on a shot body", 0, true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        int blasts = 0;
        if (c.shotFirst) {
            body->HitHead = true;
            body->Hitted();
            body->HitHead = false;
        } else {
            Bang(2);
            ++blasts;
        }
        // With 0 no frame runs here, so the second blast is in place before the first has touched
        // anything.
        Steps(c.stepsBetween);
        Bang(-2);
        ++blasts;
        Steps(50);
        EXPECT_TRUE(zombie->GetComponent<AICharacterControl>()->Dead);
        EXPECT_EQ(checker->DeadZombies, 1);
        // Creepers count as enemies but not as zombies: two blasts give 3 dead enemies, the shot
        // body with one blast gives 2, and DeadZombies is 1 in each case.
        EXPECT_EQ(checker->DeadEnemies, blasts + 1) << "each creeper and one zombie";
    }
}

}  // namespace
}  // namespace bb::test
