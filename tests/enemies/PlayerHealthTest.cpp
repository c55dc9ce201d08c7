// The player's health on the first level: enemy arrows against cover and armour, strikes,
// instant deaths, the health bar and the hit flash.
#include "archery/ArcheryTestSupport.h"
#include "archery/ArrowDamage.h"
#include "archery/Player.h"
#include "enemies/Armor.h"
#include "enemies/PlayerHit.h"
#include "flow/SceneVocabulary.h"
#include "flow/WinChecker.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Graphic.h"

namespace bb::test {
namespace {

// Puts contacts on the player's hit target in the first level and checks what they do to health,
// the target and the interface. Touch stands in for whatever strikes the player: it places a
// tagged trigger on the target and runs two frames, so its effects can be read as soon as it
// returns. The strike and loose triggers are already in the rig and only need switching on.
// PlayerHit takes the contact and holds cover and defence, while the health itself is in Player.
class PlayerHealth : public ArcheryTest {
  protected:
    void SetUp() override {
        ArcheryTest::SetUp();
        Open(Scenes::FirstLevel);
    }
    GameObject& Target() { return Rig(Paths::TargetPlayer); }
    PlayerHit& Hits() { return *Target().GetComponent<PlayerHit>(); }
    Player& Body() { return *GameObject::FindWithTag(Tags::Player)->GetComponent<Player>(); }
    GameObject& Hub() { return *GameObject::FindWithTag(Tags::GameManager); }
    GameObject& UnderHub(const char* path) {
        return Hub().GetTransform().Find(path)->GetGameObject();
    }
    GameObject& Rig(const char* child) {
        return GameObject::Find(Names::PlayerRoot)->GetTransform().Find(child)->GetGameObject();
    }
    /// A trigger that appears on the hit target; the next physics step reports the contact.
    GameObject& Touch(const char* tag, int damage = 0) {
        GameObject* thing = engine->CreateObject("Contact");
        thing->SetTag(tag);
        thing->GetTransform().SetPosition(Target().GetTransform().Position());
        auto* box = thing->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        // The damage rides on the contact object; contacts that are not arrows leave it at 0.
        thing->AddComponent<ArrowDamage>()->Damage = damage;
        Frames(2);
        return *thing;
    }
};

TEST_F(PlayerHealth, AnAimingPlayerLosesTheArrowsDamageLessArmourButAlwaysOnePoint) {
    struct Case {
        int defence;
        int lost;
    };
    // The loss is damage less defence, but at least 1: 10 - 5 takes 5, while 10 - 9 and 10 - 12
    // both take 1.
    for (Case c : {Case{12, 1}, Case{9, 1}, Case{5, 5}, Case{0, 10}}) {
        SCOPED_TRACE(c.defence);
        Body().HP = 100;
        Hits().Defence = c.defence;
        // The player starts behind cover, where this is false and arrows do nothing.
        Hits().CanHited = true;
        // The contact is removed before the next case, so that it cannot count against a later
        // defence.
        Destroy(&Touch(Tags::ArrowEnemy, 10));
        EXPECT_EQ(Body().HP, 100 - c.lost);
        EXPECT_EQ(Hits().Damage, c.lost);
    }
}

TEST_F(PlayerHealth, WornArmourPiecesAddToTheDefenceAtTheStart) {
    for (int defense : {2, 3}) {
        GameObject* piece = engine->CreateObject("Piece");
        piece->SetTag(Tags::Armor);
        piece->AddComponent<Armor>()->Defense = defense;
    }
    GameObject* stored = engine->CreateObject("Spare");
    stored->SetTag(Tags::Armor);
    stored->AddComponent<Armor>()->Defense = 50;
    stored->SetActive(false);  // not worn
    // A new target is made after the pieces, because defence is summed once at the start and the
    // level's own target has already started.
    auto* fresh = engine->CreateObject("Target")->AddComponent<PlayerHit>();
    fresh->Defence = 1;  // the tuned base
    Frames(1);
    // Base 1 plus the worn 2 and 3; the inactive 50 is left out.
    EXPECT_EQ(fresh->Defence, 6);
    EXPECT_EQ(fresh->Armor.size(), 2u);
}

TEST_F(PlayerHealth, BehindCoverAnEnemyArrowDoesNothing) {
    ASSERT_FALSE(Hits().CanHited);
    // Held as a Ref so that the check below can tell whether the arrow was destroyed.
    Ref<GameObject> arrow = &Touch(Tags::ArrowEnemy, 10);
    Frames(2);
    EXPECT_EQ(Body().HP, 100);
    EXPECT_TRUE(arrow && arrow->ActiveSelf()) << "left alone for its own flight to end";
    EXPECT_FALSE(UnderHub(Paths::HitEffect).ActiveSelf());
}

TEST_F(PlayerHealth, AStrikeTakesThirtyThroughCoverAndKillsAtThirty) {
    struct Case {
        int hp;
        int after;
        bool dead;
    };
    // A strike takes 30: 31 leaves 1 and the player lives, 30 leaves 0 and kills. The level is
    // opened afresh each time, since a death switches the target off.
    for (Case c : {Case{31, 1, false}, Case{30, 0, true}}) {
        SCOPED_TRACE(c.hp);
        Open(Scenes::FirstLevel);
        Body().HP = c.hp;
        Rig(Paths::EnderHitTrigger).SetActive(true);
        Frames(2);
        EXPECT_EQ(Body().HP, c.after);
        EXPECT_EQ(Body().Died, c.dead);
        EXPECT_EQ(Target().ActiveSelf(), !c.dead);
    }
}

TEST_F(PlayerHealth, AnExplosionKillsFromFullHealthBehindCoverAndTheLossSequenceFollows) {
    GameObject& blast = Touch(Tags::BigExplosion);
    EXPECT_EQ(Body().HP, 0);
    EXPECT_TRUE(Body().Died);
    EXPECT_FALSE(blast.ActiveSelf());
    EXPECT_FALSE(Target().ActiveSelf()) << "no further contacts";
    EXPECT_FALSE(UnderHub(Paths::HP).ActiveSelf());
    // The offer to continue comes up only some time after the death, and the game is then paused
    // by a time scale of 0.
    Seconds(3.1);
    EXPECT_TRUE(UnderHub(Paths::ChanceContinue).ActiveSelf()) << "the zombies are still up";
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(PlayerHealth, TheLooseTriggerLosesTheLevelWithoutADeath) {
    Rig(Paths::LooseTrigger).SetActive(true);
    Frames(2);
    EXPECT_EQ(Body().HP, 0);
    // Health is 0 here as after a death, so HP alone does not tell a lost level from a killed
    // player; Died does.
    EXPECT_FALSE(Body().Died);
    EXPECT_FALSE(Rig(Paths::LooseTrigger).ActiveSelf());
    EXPECT_TRUE(Target().ActiveSelf());
    EXPECT_FALSE(UnderHub(Paths::HP).ActiveSelf());
    Seconds(3.1);
    EXPECT_TRUE(UnderHub(Paths::ChanceContinue).ActiveSelf());
}

TEST_F(PlayerHealth, TheBarFollowsHealthAndEachHitFlashesAfresh) {
    auto* fill = UnderHub("UI/HP/Fill").GetComponent<Image>();
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1);
    GameObject& flash = UnderHub(Paths::HitEffect);
    Hits().CanHited = true;
    for (int hit = 0; hit < 2; ++hit) {
        SCOPED_TRACE(hit);
        Destroy(&Touch(Tags::ArrowEnemy, 25));
        EXPECT_TRUE(flash.ActiveSelf());
        Seconds(0.4);
        EXPECT_FALSE(flash.ActiveSelf()) << "the flash hides itself when done";
    }
    // Two hits of 25 take 100 to 50, so the bar is half full. This relies on the level's player
    // having no defence.
    EXPECT_NEAR(fill->FillAmount(), 0.5f, 1e-6f);
    Body().HP = -20;
    // The bar takes up a changed HP on the next frame, and health below zero shows as empty.
    Frames(1);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0);
}

}  // namespace
}  // namespace bb::test
