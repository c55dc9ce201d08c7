// Creature kinds: the creeper's fuse and death pop, the enderman's look, the zombie's strike.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "BuildPaths.h"
#include "enemies/AICharacterControl.h"
#include "enemies/CreeperDetonate.h"
#include "enemies/Enderman.h"
#include "enemies/EnemyShoot.h"
#include "enemies/GlowBlinkMaterial.h"
#include "enemies/ThirdPersonCharacter.h"
#include "enemies/Zombie.h"
#include "flow/SceneVocabulary.h"
#include "flow/WinChecker.h"
#include "platform/core/Assets.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/Prefs.h"

namespace bb::test {
namespace {

// Creature components are tested one at a time on a bare player object, and then as the shipped
// prefabs wire them together. The fixture steps the engine at a fixed 0.02 s, so 50 steps make a
// second and each time limit can be approached from both sides. Outcomes are read from what
// creatures leave behind: effects counted by name, and the hidden trigger objects they switch on
// under the player. Some tests call SetUp again to start over, so it must also work on a fixture
// already in use.
class Creatures : public ::testing::Test {
  protected:
    void SetUp() override {
        Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
        // On a repeated call the old engine has to go first, while the store its objects may use
        // is still installed. The in-memory store then starts without saved values.
        engine.reset();
        store = PrefsStore::OpenInMemory();
        Prefs::Install(store.get());
        engine = std::make_unique<Engine>();
        player = engine->CreateObject(Names::PlayerRoot);
        for (const char* child : {Names::DieTrigger, Names::LooseTrigger, Names::EnderHitTrigger}) {
            GameObject* trigger = engine->CreateObject(child);
            trigger->GetTransform().SetParent(&player->GetTransform(), false);
            // The triggers start hidden, so one that is showing later was switched on by the
            // creature under test.
            trigger->SetActive(false);
        }
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine->RunOneFrame(0.02);
    }
    static int Live(const char* name) {
        int n = 0;
        // An object whose destruction has been requested no longer counts, even if it is still in
        // the list. Hidden objects are not filtered out by name or by this flag.
        for (auto& o : Engine::Current().Objects())
            n += o->IsLive() && o->Name() == name && !o->DestroyRequested() ? 1 : 0;
        return n;
    }
    bool Shown(const char* child) {
        // The child must be one of the three made in SetUp, as the result of Find is used without
        // a check.
        return player->GetTransform().Find(child)->GetGameObject().ActiveSelf();
    }
    CreeperDetonate* Creeper() {
        GameObject* go = engine->CreateObject("Creeper");
        auto* creeper = go->AddComponent<CreeperDetonate>();
        creeper->Explosion = engine->Loader().Prefab("BigExplosion");
        creeper->SmallExplosion = engine->Loader().Prefab("SmallExplosion");
        // The fuse is lit by hand here. In the shipped prefab it is aggression that lights it, as
        // the last test shows.
        creeper->StartTimer = true;
        return creeper;
    }

    void TearDown() override {
        // The engine is destroyed before the store is taken away, so objects can still reach their
        // preferences while they are being torn down.
        engine.reset();
        Prefs::Install(nullptr);
    }

    std::unique_ptr<PrefsStore> store;
    std::unique_ptr<Engine> engine;
    GameObject* player = nullptr;
};

TEST_F(Creatures, CreeperFuseBurnsTenSeconds) {
    CreeperDetonate* creeper = Creeper();
    // 495 steps are 9.9 s and the ten after them make 10.1 s, so the bang has to fall in a window
    // of 0.2 s around ten seconds.
    Steps(495);
    EXPECT_TRUE(creeper->GetGameObject().ActiveSelf());
    EXPECT_EQ(Live("BigExplosion"), 0);
    Steps(10);
    EXPECT_FALSE(creeper->GetGameObject().ActiveSelf());
    EXPECT_EQ(Live("BigExplosion"), 1);
}

TEST_F(Creatures, CreeperKilledAtNineSecondsOnlyPops) {
    CreeperDetonate* creeper = Creeper();
    Steps(450);
    creeper->SmallBang();  // what the AI does when the body dies
    EXPECT_FALSE(creeper->GetGameObject().ActiveSelf());
    EXPECT_EQ(Live("SmallExplosion"), 1);
    creeper->GetGameObject().SetActive(true);  // even shown again, its fuse is spent
    // The creeper popped at 9 s. Two more seconds would take an unspent fuse past ten.
    Steps(100);
    EXPECT_EQ(Live("BigExplosion"), 0);

    CreeperDetonate* dead = Creeper();
    // The other order of events: the body dies first and the full bang is asked for afterwards. It
    // must check for a dead body and leave no explosion.
    dead->GetGameObject().AddComponent<ThirdPersonCharacter>()->Die();
    dead->Bang();
    EXPECT_EQ(Live("BigExplosion"), 0);
}

TEST_F(Creatures, ShippedCreeperBlowsUpOnReachingThePlayer) {
    GameObject* way = engine->CreateObject("WayToPlayer");
    way->SetTag(Tags::WayToPlayer);
    way->GetTransform().SetPosition(Vec3(0, 0.9f, 6));
    auto* box = way->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // The box reaches from z = 5 to z = 7. The creeper appears at the origin, well outside it, and
    // the first five steps show that it does not go off by itself.
    box->size = Vec3(2, 2, 2);
    GameObject* creeper = engine->Instantiate(*engine->Loader().Prefab("Creeper"));
    Steps(5);
    EXPECT_TRUE(creeper->ActiveSelf());
    // Moved straight into the box, so the explosion depends on the contact and not on the creeper
    // finding its way there.
    creeper->GetTransform().SetPosition(Vec3(0, 0, 6));
    Steps(5);
    EXPECT_FALSE(creeper->ActiveSelf());
    EXPECT_EQ(Live("BigExplosion"), 1);
}

TEST_F(Creatures, EndermanLookMustNotBreak) {
    GameObject* teleporter = engine->CreateObject(Names::EndermanTeleporter);
    teleporter->GetTransform().SetPosition(Vec3(10, 0, 0));
    GameObject* go = engine->CreateObject("Enderman");
    go->SetTag(Tags::Enderman);
    auto* enderman = go->AddComponent<Enderman>();
    enderman->TeleportEffect = engine->Loader().Prefab("TeleportEffect");
    enderman->Looked = true;
    // Two looks of 1.9 s with one step between them add up to 3.8 s without a teleport, so a break
    // starts the count again. The ten further steps bring the second look to 2.1 s, past the limit
    // of about two.
    Steps(95);  // 1.9 s
    enderman->Looked = false;
    Steps(1);
    enderman->Looked = true;
    Steps(95);
    EXPECT_FALSE(enderman->Teleported);
    EXPECT_EQ(go->GetTransform().Position(), Vec3(0));

    Steps(10);
    EXPECT_TRUE(enderman->Teleported);
    EXPECT_EQ(go->GetTransform().Position(), Vec3(10, 0, 0));
    // Each teleport leaves two effects: two after the long look, four after the arrow below.
    EXPECT_EQ(Live("TeleportEffect"), 2);
    Steps(1);
    EXPECT_TRUE(Shown(Names::EnderHitTrigger));

    GameObject* arrow = engine->CreateObject("Arrow");
    arrow->SetTag(Tags::Arrow);
    enderman->OnTriggerEnter(*arrow->AddComponent<BoxCollider>());  // teleports again
    EXPECT_EQ(Live("TeleportEffect"), 4);
    GameObject* blast = engine->CreateObject("Blast");
    blast->SetTag(Tags::Explosion);
    // An explosion is handled differently from an arrow: the enderman is removed from play and
    // does not move away.
    enderman->OnTriggerEnter(*blast->AddComponent<BoxCollider>());
    EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(Creatures, ZombieStrikeDependsOnReach) {
    // The values stand on either side of the limit. 4.9 m is within reach and shows the die
    // trigger; exactly 5 m is already out of reach and shows the loose trigger.
    for (float distance : {4.9f, 5.0f}) {
        SCOPED_TRACE(distance);
        // Builds a new player with its triggers hidden, since the previous distance left one of
        // them on.
        SetUp();
        player->GetTransform().SetPosition(Vec3(distance, 0, 0));
        GameObject* go = engine->CreateObject("Zombie");
        auto* zombie = go->AddComponent<Zombie>();
        GameObject* point = engine->CreateObject(Names::EscapePoint);
        zombie->OnTriggerEnter(*point->AddComponent<BoxCollider>());
        EXPECT_TRUE(zombie->CameToTarget);
        // Arriving uses up the escape point, which is switched off.
        EXPECT_FALSE(point->ActiveSelf());
        EXPECT_EQ(Shown(Names::DieTrigger), distance < 5);
        EXPECT_EQ(Shown(Names::LooseTrigger), distance >= 5);
    }
}

TEST_F(Creatures, ZombieLeavesAfterThreeSecondsUnlessDead) {
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed);
        SetUp();
        GameObject* hub = engine->CreateObject("GameManager");
        hub->SetTag(Tags::GameManager);
        auto* checker = hub->AddComponent<WinChecker>();
        GameObject* go = engine->CreateObject("Zombie");
        auto* zombie = go->AddComponent<Zombie>();
        auto* body = go->AddComponent<ThirdPersonCharacter>();
        Steps(1);
        // Set after the first step, so nothing the checker does when it starts up can overwrite
        // it. Five enemies keep one death from completing the level.
        checker->EnemiesCounter = 5;  // no win sequence here
        zombie->Arrive(*engine->CreateObject(Names::EscapePoint));
        GameObject* second = engine->CreateObject(Names::EscapePoint);
        zombie->Arrive(*second);
        EXPECT_TRUE(second->ActiveSelf());  // a later arrival does nothing
        // Arrival is time 0. The kill comes at 2 s, the check at 2.9 s still finds the zombie
        // there, and the last one at 3.1 s falls after its three seconds.
        Steps(100);
        if (killed)
            body->Die();
        Steps(45);
        EXPECT_TRUE(go->ActiveSelf());
        Steps(10);
        EXPECT_EQ(go->ActiveSelf(), killed);  // a dead zombie is neither hidden nor counted again
        // The count is 1 in both cases. The living zombie is counted for leaving and the killed
        // one for dying, and the timer must not add a second.
        EXPECT_EQ(checker->DeadEnemies, 1);
    }
}

TEST_F(Creatures, GlowPulsesUpAndDownEveryTwoSeconds) {
    GameObject* go = engine->CreateObject("Mesh");
    auto* model = go->AddComponent<BoxModel>();
    model->emission = Color(1, 1, 1, 1);  // a model drawn with a white glow must not rest white
    auto* glow = go->AddComponent<GlowBlinkMaterial>();
    Steps(1);
    EXPECT_TRUE(model->IsEmissionEnabled());
    EXPECT_NEAR(model->EmissionNow().r, 0.0f, 1e-6f);
    glow->isFlashing = true;
    Steps(1);  // the first pulse starts
    float peak = 0;
    // Twelve steps are 0.24 s, close to the top of the pulse. The highest value seen is kept, so
    // the test does not depend on the exact step of the peak.
    for (int i = 0; i < 12; ++i) {  // the rise
        Steps(1);
        peak = std::max(peak, model->emission.r);
    }
    EXPECT_NEAR(peak, 0.5f, 0.03f);
    Steps(20);  // the fall is over by 0.5 s
    EXPECT_NEAR(model->emission.r, 0.0f, 0.03f);
    // Counted from the pulse's start, the steps so far reach 0.64 s and these reach 1.84 s, just
    // short of the next pulse. The twelve after them end at 2.08 s, when the glow is rising again.
    Steps(60);  // quiet until the next pulse at 2 s
    EXPECT_NEAR(model->emission.r, 0.0f, 0.03f);
    Steps(12);
    EXPECT_GT(model->emission.r, 0.05f);
    glow->isFlashing = false;  // freezes the countdown; the running pulse ends
    // Four seconds would hold two more pulses if the countdown were still running.
    Steps(200);
    EXPECT_NEAR(model->emission.r, 0.0f, 0.03f);
}

TEST_F(Creatures, ShippedPrefabsWireTheirKindParts) {
    for (const char* name : {"Skeleton", "Pillager"}) {
        SCOPED_TRACE(name);
        GameObject* archer = engine->Instantiate(*engine->Loader().Prefab(name));
        auto* shooter = archer->GetComponent<EnemyShoot>();
        ASSERT_NE(shooter, nullptr);
        EXPECT_TRUE(shooter->Arrow && shooter->Gun && shooter->GunPivot);
        // The bow must belong to this archer's own hierarchy. A reference left pointing at another
        // object would still pass the check above.
        EXPECT_TRUE(shooter->Gun->GetTransform().IsChildOf(archer->GetTransform()));
        // One step lets the new components start before Agr() relies on them.
        Steps(1);
        archer->GetComponent<AICharacterControl>()->Agr();
        EXPECT_TRUE(shooter->shoot);
    }
    GameObject* creeper = engine->Instantiate(*engine->Loader().Prefab("Creeper"));
    Transform* mesh = creeper->GetTransform().Find(Paths::EnemyArcher);
    ASSERT_NE(mesh, nullptr);
    auto* glow = mesh->GetGameObject().GetComponent<GlowBlinkMaterial>();
    ASSERT_NE(glow, nullptr);
    Steps(1);
    // The prefab's glow has to have renderers to light after its first step, or flashing would
    // change nothing on screen.
    EXPECT_FALSE(glow->objectRenderer.empty());
    // One call has to start both halves of the creeper's threat: the visible flashing on its mesh
    // child and the fuse on its root.
    creeper->GetComponent<AICharacterControl>()->Agr();
    EXPECT_TRUE(glow->isFlashing);
    EXPECT_TRUE(creeper->GetComponent<CreeperDetonate>()->StartTimer);
    GameObject* enderman = engine->Instantiate(*engine->Loader().Prefab("Enderman"));
    EXPECT_EQ(enderman->Tag(), Tags::Enderman);
    EXPECT_NE(enderman->GetComponent<Enderman>(), nullptr);
}

}  // namespace
}  // namespace bb::test
