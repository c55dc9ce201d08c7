// The player's body at death and at a lost level: its animation takes the end, without a warning.
#include "archery/ArcheryTestSupport.h"
#include "flow/SceneVocabulary.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace bb::test {
namespace {

// Ends the first level in three ways and checks the pose the player's body is left in. Each case
// opens the level again, notes the standing head height, brings on the end by a blast or by the
// loose trigger, and after 1.5 seconds reads the log, the animator's flags and the body parts. The
// heights are compared with that first reading, so it has to be taken before the end begins.
class PlayerDeathPose : public ArcheryTest {
  protected:
    void SetUp() override {
        ArcheryTest::SetUp();
        Open(Scenes::FirstLevel);
    }
    GameObject& Player() { return *GameObject::FindWithTag(Tags::Player); }
    Transform& Part(const char* path) { return *Player().GetTransform().Find(path); }
    // Searches from the player's root object, while Part searches from the object tagged as the
    // player.
    Transform& PlayerChild(const char* path) {
        return *GameObject::Find(Names::PlayerRoot)->GetTransform().Find(path);
    }
    /// A blast the hit target touches in the next physics step.
    void Blast() {
        GameObject* blast = engine->CreateObject("Blast");
        blast->SetTag(Tags::BigExplosion);
        blast->GetTransform().SetPosition(PlayerChild(Paths::TargetPlayer).Position());
        blast->AddComponent<BoxCollider>()->SetIsTrigger(true);
    }
};

TEST_F(PlayerDeathPose, DeathAndLossPoseTheBodyWithoutAnAnimatorWarning) {
    enum class End { DeathInCover, DeathAiming, Loss };
    struct Case {
        End end;
        const char* name;
    };
    for (Case c : {Case{End::DeathInCover, "death in cover"},
                   Case{End::DeathAiming, "death aiming"}, Case{End::Loss, "loss"}}) {
        SCOPED_TRACE(c.name);
        Open(Scenes::FirstLevel);
        const float standingHead = Part("Archer/Head").Position().y;
        // The draw is held through the whole case, so that death comes while the player is out of
        // cover.
        if (c.end == End::DeathAiming) {
            ASSERT_TRUE(PressUntilDrawn());
        }
        // Capture starts after the level is open and the bow drawn, so only lines logged during
        // the ending are judged.
        LogCapture log;
        if (c.end == End::Loss)
            PlayerChild(Paths::LooseTrigger).GetGameObject().SetActive(true);
        else
            Blast();
        Seconds(1.5);
        for (const LogLine& line : log.Lines())
            EXPECT_NE(line.level, LogLevel::Warning) << line.text;
        auto* animator = Player().GetComponent<Animator>();
        const bool died = c.end != End::Loss;
        // Exactly one of the two flags is set: Die for both deaths, Loose for the lost level.
        EXPECT_EQ(animator->GetBool("Die"), died);
        EXPECT_EQ(animator->GetBool("Loose"), !died);
        const Transform& head = Part("Archer/Head");
        if (died) {
            // Relative to the standing height: a head that stood at 1.5 must end below 0.6.
            EXPECT_LT(head.Position().y, standingHead * 0.4f) << "the body lies on the ground";
            // It falls where it stood: out beside the cover when it died aiming.
            const float out = Part(Paths::Archer).LocalPosition().x;
            EXPECT_NEAR(out, c.end == End::DeathAiming ? 1.9f : 0.0f, 0.05f);
        } else {
            EXPECT_GT(head.Position().y, standingHead * 0.8f) << "still on its feet";
            // A forward y below -0.5 means the face points more than 30 degrees below level.
            EXPECT_LT(head.Forward().y, -0.5f) << "the head hangs";
        }
        // The press from this case must not carry over into the next one.
        if (c.end == End::DeathAiming)
            ReleaseAim();
    }
}

}  // namespace
}  // namespace bb::test
