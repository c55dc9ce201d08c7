// Ten shots at the aim point on a standing creature 15 units away: the aim point must tell.
#include <functional>

#include "archery/ArcheryTestSupport.h"
#include "enemies/AICharacterControl.h"
#include "enemies/ThirdPersonCharacter.h"
#include "flow/SceneVocabulary.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIRect.h"

namespace bb::test {
namespace {

class AimedShots : public ArcheryTest {
  protected:
    void SetUp() override {
        ArcheryTest::SetUp();
        Open(Scenes::FirstLevel);
    }
    Transform& Marks() { return GameObject::Find("Aim")->GetTransform(); }
    bool MarkShown() {
        return Marks().Find("AimCircle")->GetGameObject().ActiveSelf() ||
               Marks().Find("AimPoint")->GetGameObject().ActiveSelf();
    }
    /// Holds the aim button and drags until the aim point rests on `target` with the bow drawn,
    /// then lets go. False when it never settled.
    bool AimAndShoot(const std::function<Vec3()>& target) {
        Vec2 finger = AimButtonCentre();
        Script().PointerDown(0, finger);
        int settled = 0;
        for (int frame = 0; frame < 6 * 60; ++frame) {
            Frames(1);
            if (!MarkShown())
                continue;
            const Vec2 error = Vec2(Camera::Main()->WorldToScreenPoint(target())) -
                               Marks().GetGameObject().GetComponent<UIRect>()->ScreenPosition();
            if (glm::length(error) >= 1.5f) {
                settled = 0;
                finger += error * 0.12f;  // the view turns by several pixels per pixel of drag
                Script().PointerMove(0, finger);
            } else if (++settled >= 3 && Button().CanShoot) {
                ReleaseAim();
                Frames(1);
                return true;
            }
        }
        ReleaseAim();
        Frames(1);
        return false;
    }
    static Transform* Zone(GameObject& creature, const char* name) {
        for (Transform* part : creature.GetTransform().Children()) {
            if (Transform* zone = part->Find(name))
                return zone;
        }
        return nullptr;
    }
};

TEST_F(AimedShots, EightOfTenShotsAtTheAimPointReachTheZoneUnderIt) {
    GameObject& zombie = *GameObject::Find("Zombie 1");
    auto* body = zombie.GetComponent<ThirdPersonCharacter>();
    // A standing target: its patrol is switched off.
    if (auto* brain = zombie.GetComponent<AICharacterControl>())
        brain->SetEnabled(false);
    if (auto* agent = zombie.GetComponent<NavMeshAgent>())
        agent->SetEnabled(false);
    zombie.GetTransform().SetPosition({2.5f, 0, 15.5f});  // a mid-range shot in the open
    Frames(1);
    // It stays standing, and the health it loses tells which zone an arrow reached.
    body->HP = 1e6f;
    body->HeadDamage = 100;
    body->BodyDamage = 10;
    Button().Arrows = 10;
    const Vec3 eye = GameObject::Find(Names::AimCoords)->GetTransform().Position();
    ASSERT_NEAR(Math::Distance(eye, zombie.GetTransform().Position() + Vec3(0, 1.4f, 0)), 15, 0.5f);

    struct Aim {
        const char* zone;
        float damage;
        Vec3 offset;  // off the zone's middle, as a hand would be
    };
    const Aim aims[] = {{"HeadZone", 100, {0, 0, 0}},
                        {"BodyZone", 10, {0.1f, 0.1f, 0}},
                        {"HeadZone", 100, {-0.1f, -0.05f, 0}},
                        {"BodyZone", 10, {0.05f, -0.15f, 0}},
                        {"HeadZone", 100, {-0.08f, 0.08f, 0}}};
    int hits = 0;
    for (int shot = 0; shot < 10; ++shot) {
        const Aim& aim = aims[shot % 5];
        Transform* zone = Zone(zombie, aim.zone);
        ASSERT_NE(zone, nullptr);
        const Vec3 centre = zone->GetGameObject().GetComponent<BoxCollider>()->center;
        const float before = body->HP;
        ASSERT_TRUE(AimAndShoot([&] { return zone->TransformPoint(centre + aim.offset); }))
            << "shot " << shot;
        for (int i = 0; i < 60 && ArrowsInFlight() > 0; ++i)
            Frames(1);
        hits += before - body->HP == aim.damage ? 1 : 0;
        Seconds(1);  // back in cover
    }
    EXPECT_GE(hits, 8);
}

}  // namespace
}  // namespace bb::test
