// What a player sees and hears of a shot: the full-draw click and shimmer, the dings, the
// creature's flash and stagger, and the damage numbers.
#include "archery/ArcheryTestSupport.h"
#include "archery/DamageNumbers.h"
#include "archery/HitDetection.h"
#include "archery/RotatingBtn.h"
#include "archery/ShootActivator.h"
#include "enemies/HitReaction.h"
#include "enemies/ThirdPersonCharacter.h"
#include "enemies/Zombie.h"
#include "flow/SceneVocabulary.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BoxModel.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

namespace bb::test {
namespace {

// Fires arrows at a zombie in the first level and checks the sounds, numbers, flash and stagger
// that follow, and the bow's own signals at full draw. Most tests take a creature from Target,
// send an arrow with Shoot, and read the result at once, because Shoot runs the frames the arrow
// needs to land. Sounds are counted from a recorder whose totals build up during a test, so an
// unchanged count means that no new sound played. Later checks let time pass to see the effects
// end.
class HitFeedback : public ArcheryTest {
  protected:
    void SetUp() override {
        ArcheryTest::SetUp();
        Open(Scenes::FirstLevel);
    }
    RecordingOutput& Out() { return *AudioSystem::Of(*engine).Recorder(); }
    size_t Played(const char* clip) { return Out().EventsOf(AudioEvent::Kind::Play, clip).size(); }
    /// The tutorial's first zombie, made tough enough to take several arrows.
    ThirdPersonCharacter& Target(float hp = 200) {
        for (GameObject* enemy : GameObject::FindGameObjectsWithTag(Tags::Enemy)) {
            if (enemy->GetComponent<Zombie>()) {
                auto* body = enemy->GetComponent<ThirdPersonCharacter>();
                // Sets the health on each call, so asking for the target again also refills it.
                body->HP = hp;
                return *body;
            }
        }
        ADD_FAILURE() << "no zombie";
        // The failure above does not stop the function, and a reference must still be returned, so
        // any tagged enemy stands in.
        return *GameObject::FindWithTag(Tags::Enemy)->GetComponent<ThirdPersonCharacter>();
    }
    /// A hit zone of the creature, wherever its mount has put it.
    static Vec3 Zone(ThirdPersonCharacter& body, const char* zone) {
        for (auto* marker : body.GetComponentsInChildren<HitDetection>(true)) {
            if (marker->GetGameObject().Name() == zone)
                return marker->GetTransform().Position();
        }
        ADD_FAILURE() << "no zone " << zone;
        return body.GetTransform().Position();
    }
    /// A player's arrow released two units in front of the zone, straight at it; returns the
    /// point it was aimed at.
    Vec3 Shoot(ThirdPersonCharacter& body, const char* zone) {
        // Read afresh for each shot, because the creature may have walked or staggered since the
        // last one.
        const Vec3 at = Zone(body, zone);
        const Vec3 from = at + body.GetTransform().Forward() * 2.0f;
        GameObject* arrow = engine->Instantiate(*engine->Loader().Prefab("Arrow"), from,
                                                Math::LookRotation(at - from));
        auto* rb = arrow->GetComponent<Rigidbody>();
        // A kinematic body ignores forces, so this must come before the impulse.
        rb->SetKinematic(false);
        // Normalizing drops the two-unit distance, so the impulse is 30 wherever the zone lies.
        rb->AddForce(Math::Normalized(at - from) * 30.0f, ForceMode::Impulse);
        Frames(3);
        return at;
    }
    DamageNumbers& Numbers() {
        return *GameObject::FindWithTag(Tags::GameManager)->GetComponentInChildren<DamageNumbers>();
    }
    static void SetNumbers(bool on) {
        // Changes one value in a copy of the current settings and puts the copy back, so the other
        // settings keep their values.
        Settings s = Settings::Current();
        s.Set(DamageNumbers::kSetting, on);
        Settings::SetCurrent(s);
    }
};

TEST_F(HitFeedback, AtFullDrawTheBowClicksOnceAndShimmersWhileHeld) {
    GameObject& charge = *Button().Bow->GetComponent<ShootActivator>()->ChargeEffect;
    PressAim();
    for (int frame = 0; frame < 300 && !Button().CanShoot; ++frame) {
        Frames(1);
        // On the frame that completes the draw the click has already played, so the zero check
        // leaves that frame out.
        if (!Button().CanShoot) {
            ASSERT_EQ(Played("bow_ready"), 0u) << "no click before the draw is full";
        }
    }
    ASSERT_TRUE(Button().CanShoot);
    EXPECT_EQ(Played("bow_ready"), 1u);
    ASSERT_TRUE(charge.ActiveInHierarchy());
    auto* shimmer = charge.GetComponent<ParticleBurst>();
    Seconds(0.6);  // longer than one glint lives: only repeated bursts keep it going
    EXPECT_FALSE(shimmer->Particles().empty());
    EXPECT_EQ(Played("bow_ready"), 1u) << "one click per draw";
    ReleaseAim();
    Frames(1);
    EXPECT_FALSE(charge.ActiveInHierarchy());
}

TEST_F(HitFeedback, AZoneHitDingsAndAHeadHitDingsLouder) {
    ThirdPersonCharacter& body = Target();
    Shoot(body, "BodyZone");
    // Proves that the arrow struck before any sound is judged, so a miss is not mistaken for a
    // missing ding.
    ASSERT_LT(body.HP, 200);
    EXPECT_EQ(Played("hit_ding"), 1u);
    EXPECT_EQ(Played("head_ding"), 0u);
    Shoot(body, "HeadZone");
    // Still one after two hits: the head ding replaces the ordinary one and is not added to it.
    EXPECT_EQ(Played("hit_ding"), 1u);
    // Must be fatal, since the volume check below indexes the first recorded event.
    ASSERT_EQ(Played("head_ding"), 1u);
    EXPECT_GT(Out().EventsOf(AudioEvent::Kind::Play, "head_ding")[0].volume,
              Out().EventsOf(AudioEvent::Kind::Play, "hit_ding")[0].volume);
}

TEST_F(HitFeedback, ADamageNumberRisesFromTheHitPointFadesAndGoes) {
    ThirdPersonCharacter& body = Target();
    const Vec3 at = Shoot(body, "BodyZone");
    ASSERT_EQ(Numbers().Numbers().size(), 1u);
    // This reference and the label below belong to a live number, so they are used only until it
    // expires further down.
    const DamageNumbers::Number& number = Numbers().Numbers()[0];
    EXPECT_LT(Math::Distance(number.point, at), 0.6f) << "it starts where the arrow struck";
    GameObject& label = *number.label.Get();
    EXPECT_EQ(label.GetTransform().Find("Face")->GetGameObject().GetComponent<Text>()->GetText(),
              std::to_string(int(body.BodyDamage)));
    // Uses the aim point saved by Shoot, not the zone's present place, since the creature can move
    // while the number stays with the hit.
    const Vec3 start = Camera::Main()->WorldToScreenPoint(at);
    const Vec2 shown = label.GetComponent<UIRect>()->ScreenPosition();
    EXPECT_LT(glm::length(shown - Vec2(start.x, start.y)), 30) << "on screen over the hit point";
    // The waits add up to 0.45, 0.75 and 1.05 seconds after the first reading: risen, partly
    // faded, then gone.
    Seconds(0.45);
    const Vec2 later = label.GetComponent<UIRect>()->ScreenPosition();
    EXPECT_GT(later.y, shown.y + 10) << "it rises";
    Seconds(0.3);
    EXPECT_LT(label.GetTransform().Find("Face")->GetGameObject().GetComponent<Text>()->color.a,
              0.9f)
        << "it fades";
    Seconds(0.3);
    EXPECT_TRUE(Numbers().Numbers().empty());

    Shoot(body, "HeadZone");
    // The body hit's number has expired by now, so a count of one means that entry 0 is the head
    // hit.
    ASSERT_EQ(Numbers().Numbers().size(), 1u);
    EXPECT_TRUE(Numbers().Numbers()[0].head) << "a head hit has its own colour and size";
}

TEST_F(HitFeedback, WithTheSettingOffNoNumberShows) {
    SetNumbers(false);
    Shoot(Target(), "BodyZone");
    EXPECT_TRUE(Numbers().Numbers().empty());
    EXPECT_EQ(Played("hit_ding"), 1u) << "the ding stays";
    // The same level keeps running, so this also shows that the setting is read while playing and
    // needs no reload. It leaves the numbers switched on at the end.
    SetNumbers(true);
    Shoot(Target(), "BodyZone");
    EXPECT_EQ(Numbers().Numbers().size(), 1u);
}

TEST_F(HitFeedback, AHitCreatureFlashesAndStaggersAndADeadOneOnlyFlashes) {
    ThirdPersonCharacter& body = Target();
    auto& reaction = *body.GetComponent<HitReaction>();
    BoxModel& skin = *body.GetTransform().Find("Body")->GetGameObject().GetComponent<BoxModel>();
    NavMeshAgent& agent = *body.GetComponentInChildren<NavMeshAgent>(true);
    // Fixes the starting state, so the glow seen after the shot can be put down to the hit.
    ASSERT_FALSE(skin.IsEmissionEnabled());
    Shoot(body, "BodyZone");
    EXPECT_TRUE(skin.IsEmissionEnabled()) << "a flash";
    // More red than blue: the flash has a warm tint and is not plain white.
    EXPECT_GT(skin.EmissionNow().r, skin.EmissionNow().b);
    EXPECT_TRUE(agent.IsStopped()) << "a stagger";
    // Long enough for both the flash and the stagger to end, so the second shot starts from a
    // clean state.
    Seconds(0.4);
    EXPECT_FALSE(skin.IsEmissionEnabled()) << "the flash is brief";
    EXPECT_FALSE(agent.IsStopped()) << "and the walk goes on";

    // With one point left, the next body hit kills, which takes the reaction down its path for the
    // dead.
    body.HP = 1;
    Shoot(body, "BodyZone");
    // Fatal, because the two checks below mean something only for a dead creature.
    ASSERT_TRUE(body.IsDead());
    EXPECT_GT(reaction.FlashNow(), 0) << "the killing hit flashes too";
    // The earlier stagger had ended before this shot, so a stopped agent here could come only from
    // the killing hit.
    EXPECT_FALSE(agent.IsStopped()) << "no stagger for the dead";
}

}  // namespace
}  // namespace bb::test
