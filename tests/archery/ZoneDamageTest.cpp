// A creature body's damage by hit zone, scaled once by the equipped bow, and its death.
#include "archery/ArcheryTestSupport.h"
#include "enemies/ThirdPersonCharacter.h"
#include "platform/anim/Animator.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {
namespace {

class ZoneDamage : public ArcheryTest {
  protected:
    /// A zombie body from the shipped prefab, started, with the given health and head damage.
    ThirdPersonCharacter& Zombie(float hp, float head) {
        GameObject* zombie = engine->Instantiate(*engine->Loader().Prefab("Zombie"));
        auto* body = zombie->GetComponent<ThirdPersonCharacter>();
        body->HP = hp;
        body->HeadDamage = head;
        engine->RunOneFrame(1.0 / 60);  // its start step scales the damages
        return *body;
    }
    static void HeadShot(ThirdPersonCharacter& body) {
        body.HitHead = true;
        body.Hitted();
        body.HitHead = false;
    }
    static bool Reacting(const ThirdPersonCharacter& body) {
        const Animator& a = *body.m_Animator;
        return a.GetBool("impact1") || a.GetBool("impact2") || a.GetBool("impact3") ||
               a.GetBool("impact4");
    }
};

TEST_F(ZoneDamage, ZeroHealthKillsAndAnythingAboveReactsToTheHit) {
    ThirdPersonCharacter& dies = Zombie(30, 30);
    HeadShot(dies);
    EXPECT_TRUE(dies.IsDead());
    EXPECT_TRUE(dies.m_Animator->GetBool("Die"));
    EXPECT_FALSE(Reacting(dies));

    ThirdPersonCharacter& lives = Zombie(31, 30);
    HeadShot(lives);
    EXPECT_FALSE(lives.IsDead());
    EXPECT_FLOAT_EQ(lives.HP, 1);
    EXPECT_TRUE(Reacting(lives));
}

TEST_F(ZoneDamage, TheEquippedBowScalesEveryZoneOnceAtStart) {
    struct Case {
        const char* bowKey;
        float loss;  // of one head hit tuned to 10
    };
    for (Case c : {Case{nullptr, 10}, Case{"BowStoneEqd", 10.5f}, Case{"BowDiamondEqd", 20}}) {
        SCOPED_TRACE(c.bowKey ? c.bowKey : "Wood");
        Prefs::DeleteAll();
        if (c.bowKey)
            Prefs::SetInt(c.bowKey, 1);
        ThirdPersonCharacter& body = Zombie(100, 10);
        HeadShot(body);
        HeadShot(body);
        EXPECT_FLOAT_EQ(body.HP, 100 - 2 * c.loss);
        Prefs::DeleteAll();
        HeadShot(body);  // a bow changed later changes nothing for this body
        EXPECT_FLOAT_EQ(body.HP, 100 - 3 * c.loss);
    }
}

TEST_F(ZoneDamage, ADeadBodyOnlyLosesHealth) {
    ThirdPersonCharacter& body = Zombie(10, 30);
    HeadShot(body);
    ASSERT_TRUE(body.IsDead());
    HeadShot(body);
    EXPECT_FLOAT_EQ(body.HP, -50);
    EXPECT_TRUE(body.IsDead());
}

}  // namespace
}  // namespace bb::test
