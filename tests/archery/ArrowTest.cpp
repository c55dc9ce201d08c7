// The arrow template's flight, and what each kind of contact does with it.
#include "archery/AddForceFromArrow.h"
#include "archery/ArcheryTestSupport.h"
#include "archery/Arrow.h"
#include "archery/ForWaterSplash.h"
#include "archery/HitDetection.h"
#include "enemies/ThirdPersonCharacter.h"
#include "flow/SceneVocabulary.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {
namespace {

// Checks how an arrow flies and what a contact leaves behind. Some tests launch a copy of the
// template with Fire and step the engine until physics brings it to a collider; others hand a
// collider straight to Arrow::OnTriggerEnter, so the state right after the call can be read.
// Outcomes are told by the names of effect objects in the scene, which Count adds up, so leftovers
// of an earlier pass have to be gone before the next count.
class Arrows : public ArcheryTest {
  protected:
    GameObject& Template() { return *engine->Loader().Prefab("Arrow"); }
    /// Releases a copy of the arrow template as the aim button does.
    GameObject* Fire(const Vec3& from, const Vec3& direction) {
        GameObject* arrow = engine->Instantiate(Template(), from, Math::LookRotation(direction));
        auto* body = arrow->GetComponent<Rigidbody>();
        // A kinematic body ignores forces, so this has to come before the impulse.
        body->SetKinematic(false);
        body->AddForce(Math::Normalized(direction) * 30.0f, ForceMode::Impulse);
        return arrow;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine->RunOneFrame(0.02);
    }
    std::vector<GameObject*> Build(const std::string& objects) {
        // The text is wrapped into one list, so a caller can pass several objects separated by
        // commas; the roots come back in that order.
        auto roots = engine->Loader().BuildFromText(R"({"objects": [)" + objects + "]}", "test");
        engine->AddToScene(roots);
        return roots;
    }
    static int Count(const char* name) {
        int n = 0;
        // Objects already marked for destruction can still be in the list, so they are left out;
        // names must match exactly, which keeps ArrowHit and ArrowHeadHit apart.
        for (auto& o : Engine::Current().Objects())
            n += o->IsLive() && o->Name() == name && !o->DestroyRequested() ? 1 : 0;
        return n;
    }
    static Collider& TaggedBox(GameObject& go, const std::string& tag) {
        go.SetTag(tag);
        return *go.AddComponent<BoxCollider>();
    }
};

TEST_F(Arrows, AReleasedArrowFliesFastDropsAboutABlockAndAHalfOverThirtyUnitsNoseFirst) {
    GameObject* arrow = Fire({0, 10, 0}, {0, 0, 1});
    auto* body = arrow->GetComponent<Rigidbody>();
    Steps(1);
    const float launch = glm::length(body->Velocity());
    EXPECT_GE(launch, 45);
    EXPECT_LE(launch, 60);
    float pitch = 0;
    // At 50 units a second the 30 units take 0.6 s, in which gravity of 9.81 pulls the arrow down
    // by about 1.77, inside the range checked at the end.
    while (arrow->GetTransform().Position().z < 30) {
        Steps(1);
        const Vec3 along = Math::Normalized(body->Velocity());
        ASSERT_LT(Math::Angle(arrow->GetTransform().Forward(), along), 0.5f)
            << "nose along the path";
        // Downward flight has a negative y, so the sign is turned to make the angle grow as the
        // arrow dips: y = -0.05 gives about 2.9 degrees.
        const float now = -std::asin(along.y) * Math::Rad2Deg;
        ASSERT_GE(now, pitch) << "it bends down under gravity";
        pitch = now;
    }
    const float drop = 10 - arrow->GetTransform().Position().y;
    EXPECT_GE(drop, 1.0f);
    EXPECT_LE(drop, 2.0f);
}

TEST_F(Arrows, AStoppedArrowKeepsItsLastRotation) {
    GameObject* arrow = engine->Instantiate(Template(), Vec3(0, 5, 0), Math::Euler(20, 30, 0));
    auto* body = arrow->GetComponent<Rigidbody>();
    body->SetKinematic(false);
    // Without gravity or a push the velocity stays zero, so there is no flight direction to turn
    // to and the start rotation must survive.
    body->SetUseGravity(false);
    Steps(5);
    EXPECT_LT(Math::Angle(arrow->GetTransform().Rotation(), Math::Euler(20, 30, 0)), 0.01f);
}

TEST_F(Arrows, ItFliesThroughItsShootersTargetCreatureRootsAndLevelTriggersAndPuffsOnAWall) {
    Build(R"({"name": "Own", "tag": "TargetPlayer", "position": [0, 2, 0],
              "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 2, 1]}}]},
             {"name": "Way", "tag": "Waypoint", "position": [0, 2, 3],
              "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 2, 1]}}]},
             {"name": "Alarm", "position": [0, 2, 9],
              "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 6, 4]}}]},
             {"name": "Root", "tag": "Enemy", "position": [0, 2, 6],
              "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 3}}]},
             {"name": "Wall", "position": [0, 2, 12],
              "components": [{"type": "BoxCollider", "fields": {"size": [4, 4, 0.2]}}]})");
    // The arrow starts inside the first trigger and meets the others in order of z before the wall
    // at 12. The Ref turns false once the arrow is destroyed, which ends the loop early.
    Ref<GameObject> arrow = Fire({0, 2, 0}, {0, 0, 1});
    for (int i = 0; i < 30 && arrow; ++i)
        Steps(1);
    EXPECT_FALSE(arrow);
    EXPECT_EQ(Count("ArrowHit"), 0);
    // One puff in total also shows that nothing passed on the way made one.
    ASSERT_EQ(Count("ArrowMiss"), 1);
    EXPECT_NEAR(GameObject::Find("ArrowMiss")->GetTransform().Position().z, 12, 0.6f)
        << "the puff is where the wall stopped it";
}

struct ZoneCase {
    const char* tag;
    float loss;  // health lost with head 7, body 3, limb 1
    const char* effect;
};

TEST_F(Arrows, AZoneHitSetsOnlyItsFlagForTheOneCallAndShowsTheHitEffect) {
    for (ZoneCase c : {ZoneCase{"Head", 7, "ArrowHeadHit"}, ZoneCase{"Body", 3, "ArrowHit"},
                       ZoneCase{"Limb", 1, "ArrowHit"}}) {
        SCOPED_TRACE(c.tag);
        GameObject* creature = engine->CreateObject("Creature");
        auto* body = creature->AddComponent<ThirdPersonCharacter>();
        // The three damages differ, so the health left names the zone that counted: 93 for the
        // head, 97 for the body, 99 for a limb.
        body->HP = 100;
        body->HeadDamage = 7;
        body->BodyDamage = 3;
        body->LimbDamage = 1;
        GameObject* zone = engine->CreateObject("Zone");
        Collider& collider = TaggedBox(*zone, c.tag);
        zone->AddComponent<HitDetection>()->Enemy = creature;
        GameObject* arrow = engine->Instantiate(Template(), Vec3(0), Quat(1, 0, 0, 0));
        arrow->GetComponent<Arrow>()->OnTriggerEnter(collider);
        EXPECT_FLOAT_EQ(body->HP, 100 - c.loss);
        EXPECT_FALSE(body->HitHead || body->HitBody || body->HitLimb);
        EXPECT_EQ(body->DieDirection.Get(), arrow);
        EXPECT_FALSE(arrow->ActiveSelf());
        // Together with the next check this rules out the other hit effect as well.
        EXPECT_EQ(Count("ArrowHit") + Count("ArrowHeadHit"), 1);
        EXPECT_EQ(Count(c.effect), 1);
        EXPECT_EQ(Count("ArrowMiss"), 0);
        Steps(1);
        Destroy(creature);
        Destroy(zone);
        Steps(60);  // the hit effect fades away
    }
}

TEST_F(Arrows, WaterTakesTheArrowWithoutEffectsUnlessItCarriesASplash) {
    Build(R"({"name": "Pond", "tag": "Water", "position": [0, -0.5, 6],
              "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 1, 4]}}]})");
    for (bool splashes : {true, false}) {
        SCOPED_TRACE(splashes ? "with its splash" : "without");
        // The slope of 0.3 takes the arrow from height 1 to about -0.2 at z = 4, the near edge of
        // the pond, whose surface is at 0.
        Ref<GameObject> arrow = Fire({0, 1, 0}, {0, -0.3f, 1});
        if (!splashes)
            Destroy(arrow->GetComponent<ForWaterSplash>());
        for (int i = 0; i < 30 && arrow; ++i)
            Steps(1);
        EXPECT_FALSE(arrow);
        EXPECT_EQ(Count("ArrowMiss") + Count("ArrowHit"), 0);
        GameObject* splash = GameObject::Find("ArrowSplash");
        ASSERT_EQ(splash != nullptr, splashes);
        if (splash) {
            EXPECT_NEAR(splash->GetTransform().Position().y, 0, 0.3f) << "at the surface";
            EXPECT_LT(Math::Angle(splash->GetTransform().Rotation(), Math::Euler(90, 0, 0)), 0.01f);
            // Otherwise the second pass would find this splash and take it for its own.
            Destroy(splash);
            Steps(1);
        }
    }
}

TEST_F(Arrows, AZoneThatLeadsToNoCreatureCountsAsAMissAndIsReported) {
    GameObject* zone = engine->CreateObject("Stray");
    // The tag says head, but the object has no HitDetection to lead on to a creature.
    Collider& collider = TaggedBox(*zone, Tags::Head);
    GameObject* arrow = engine->Instantiate(Template(), Vec3(0), Quat(1, 0, 0, 0));
    LogCapture log;
    arrow->GetComponent<Arrow>()->OnTriggerEnter(collider);
    EXPECT_TRUE(log.ContainsPart("'Stray'"));
    EXPECT_FALSE(arrow->ActiveSelf());
    EXPECT_EQ(Count("ArrowMiss"), 1);
}

TEST_F(Arrows, ALooseCrateIsKnockedAlongTheArrowAndTheArrowPuffs) {
    auto roots = Build(R"({"prefab": "Crate", "name": "Crate", "position": [0, 2, 8]},
                          {"name": "Fixed", "position": [3, 2, 8],
                           "components": [{"type": "BoxCollider"}, {"type": "AddForceFromArrow"}]})");
    auto* crate = roots[0]->GetComponent<Rigidbody>();
    // The crate has to start kinematic, or its release by the hit would prove nothing.
    ASSERT_TRUE(crate->isKinematic);
    Ref<GameObject> first = Fire({0, 2.1f, 0}, {0, 0, 1});
    Ref<GameObject> second = Fire({3, 2.1f, 0}, {0, 0, 1});
    Steps(20);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(crate->isKinematic);
    EXPECT_GT(crate->Velocity().z, 2.0f) << "pushed along the arrow's flight";
    EXPECT_EQ(roots[1]->GetTransform().Position(), Vec3(3, 2, 8)) << "no body, nothing to push";
    EXPECT_EQ(Count("ArrowMiss"), 2);
}

}  // namespace
}  // namespace bb::test
