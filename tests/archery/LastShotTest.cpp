// The aiming arc and the slow-motion last kill, with real arrows on the tutorial level.
#include "archery/ArcheryTestSupport.h"
#include "archery/HitDetection.h"
#include "archery/LastKillCam.h"
#include "archery/TrajectoryPreview.h"
#include "enemies/ThirdPersonCharacter.h"
#include "flow/SceneVocabulary.h"
#include "platform/input/GamepadTestSupport.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/EventSystem.h"

namespace bb::test {
namespace {

// Plays real shots on the tutorial level and checks two things: that the preview arc ends where
// the released arrow stops, and that a shot killing the last enemy slows time and follows the
// arrow until a click, a trigger or its own end. The helpers look objects up on every call, so
// they stay right when a loop opens the level again for its next case. A kill test thins out the
// enemies first, then sets the survivor's health, then shoots, and runs a few frames before it
// asks the camera anything.
class LastShot : public ArcheryTest {
  protected:
    void SetUp() override {
        ArcheryTest::SetUp();
        Open(Scenes::FirstLevel);
    }
    // Copies the current settings, changes the one entry and puts the copy back, so the other
    // settings keep their values.
    static void SetPreview(bool on) {
        Settings s = Settings::Current();
        s.Set(TrajectoryPreview::kSetting, on);
        Settings::SetCurrent(s);
    }
    TrajectoryPreview& Preview() {
        return *GameObject::Find(Names::PlayerRoot)->GetComponentInChildren<TrajectoryPreview>();
    }
    LastKillCam& Cam() {
        return *GameObject::FindWithTag(Tags::GameManager)->GetComponent<LastKillCam>();
    }
    // Tells a flying arrow by its non-kinematic body and skips arrows whose body is kinematic or
    // absent. It returns the first match, or null when nothing is in the air, which is what ends
    // the wait in WhereTheArrowStopped.
    static GameObject* Flying() {
        for (GameObject* arrow : GameObject::FindGameObjectsWithTag(Tags::Arrow)) {
            auto* rb = arrow->GetComponent<Rigidbody>();
            if (rb && !rb->IsKinematic())
                return arrow;
        }
        return nullptr;
    }
    /// Where the released arrow's effect appeared: it is made at the arrow where it stopped.
    Vec3 WhereTheArrowStopped() {
        // The release needs a moment to put the arrow in the air; without these frames the loop
        // below could end before the flight begins.
        Frames(2);
        Vec3 last(0);
        // The cap keeps an arrow that never stops from hanging the test. The position is read
        // before each frame, so it can lag the true stop by a frame and serves only as the
        // fallback.
        for (int i = 0; i < 300 && Flying(); ++i) {
            last = Flying()->GetTransform().Position();
            Frames(1);
        }
        for (const char* effect : {"ArrowMiss", "ArrowHit", "ArrowHeadHit"}) {
            if (GameObject* made = GameObject::Find(effect))
                return made->GetTransform().Position();
        }
        ADD_FAILURE() << "the arrow left no effect";
        return last;
    }
    /// Every enemy but `left` zombies dies; the survivors' bodies, nearest the player first.
    std::vector<ThirdPersonCharacter*> KillAllBut(size_t left) {
        std::vector<ThirdPersonCharacter*> alive;
        for (GameObject* enemy : GameObject::FindGameObjectsWithTag(Tags::Enemy)) {
            auto* body = enemy->GetComponent<ThirdPersonCharacter>();
            // With fewer than `left` enemies in the scene the list comes back shorter and nobody
            // dies, so a caller that needs an exact count checks the size.
            if (alive.size() < left)
                alive.push_back(body);
            else
                body->Die();
        }
        Frames(1);
        return alive;
    }
    /// A player's arrow released `distance` in front of the creature's head, straight at it.
    GameObject* ShootAtHead(ThirdPersonCharacter& body, float distance) {
        // A point 1.7 above the body's origin stands in for the head unless a marker with the head
        // tag gives the real place.
        Vec3 head = body.GetTransform().Position() + Vec3(0, 1.7f, 0);
        for (auto* marker : body.GetComponentsInChildren<HitDetection>(true)) {
            if (marker->GetGameObject().CompareTag(Tags::Head))
                head = marker->GetTransform().Position();
        }
        // The start lies on the side the creature faces, and the arrow is turned back toward the
        // head: with a distance of 12 it flies 12 units into the face.
        const Vec3 from = head + body.GetTransform().Forward() * distance;
        GameObject* arrow = engine->Instantiate(*engine->Loader().Prefab("Arrow"), from,
                                                Math::LookRotation(head - from));
        auto* rb = arrow->GetComponent<Rigidbody>();
        // A kinematic body ignores forces, so the flag must go off before the impulse or the arrow
        // would hang where it was made.
        rb->SetKinematic(false);
        rb->AddForce(Math::Normalized(head - from) * 30.0f, ForceMode::Impulse);
        return arrow;
    }
    /// The paths of the UI graphics that show now.
    static std::vector<std::string> Shown() {
        std::vector<std::string> paths;
        for (const UIDrawItem& item : EventSystem::Current().DrawList()) {
            // A graphic can be in the draw list and still be fully transparent; only alpha above
            // zero counts as showing.
            if (item.color.a > 0)
                paths.push_back(item.graphic->GetTransform().Path());
        }
        return paths;
    }
    // Matches any piece of the path, so "Hud/Balance" is found whatever its parents are.
    static bool Shows(const std::string& part) {
        for (const std::string& path : Shown()) {
            if (path.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
};

TEST_F(LastShot, TheArcEndsWhereTheArrowLands) {
    SetPreview(true);
    struct Aim {
        const char* name;
        float drag;  // pixels the aiming finger moves up while drawing
    } aims[] = {{"level", 0}, {"raised", 40}, {"lowered", -40}};
    for (const Aim& aim : aims) {
        SCOPED_TRACE(aim.name);
        // A fresh level for each aim leaves no arrow or effect from the previous shot for
        // WhereTheArrowStopped to find.
        Open(Scenes::FirstLevel);
        ASSERT_TRUE(PressUntilDrawn());
        Script().PointerMove(0, AimButtonCentre() + Vec2(0, aim.drag));
        Seconds(0.3);
        ASSERT_TRUE(Preview().Shown());
        EXPECT_GE(Preview().Dots->Particles().size(), 3u) << "a dotted arc";
        // Read before the release, because the arc is gone one frame after it.
        const Vec3 predicted = Preview().End();
        ReleaseAim();
        Frames(1);
        EXPECT_FALSE(Preview().Shown()) << "the arc goes with the arrow";
        const Vec3 real = WhereTheArrowStopped();
        EXPECT_LT(Math::Distance(real, predicted), 0.75f);
        Seconds(1);
    }
}

TEST_F(LastShot, WithTheSettingOffThereIsNoArc) {
    SetPreview(false);
    ASSERT_TRUE(PressUntilDrawn());
    Frames(2);
    EXPECT_FALSE(Preview().Shown());
    // Checked besides Shown, so that dots left behind by a hidden arc would fail too.
    EXPECT_TRUE(Preview().Dots->Particles().empty());
}

TEST_F(LastShot, OnlyTheKillOfTheLastEnemySlowsTimeAndAClickEndsIt) {
    // Each case that must not slow time misses one condition: with two enemies left a killing shot
    // is not the last, and with 500 health the last enemy outlives the hit.
    struct Case {
        const char* name;
        size_t left;
        float hp;
        bool slows;
    } cases[] = {
        {"not the last enemy", 2, 1, false},
        {"the last, but it survives", 1, 500, false},
        {"the last kill", 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Scenes::FirstLevel);
        // Slow motion changes a global scale, so each case starts from normal speed.
        Time::SetTimeScale(1);
        std::vector<ThirdPersonCharacter*> alive = KillAllBut(c.left);
        ASSERT_EQ(alive.size(), c.left);
        alive[0]->HP = c.hp;
        Camera& main = *Camera::Main();  // a dusk sky, as a level's scene sets it
        // Set before the shot, since the follow view is compared with these values once it is up.
        main.clearColor = {0.35f, 0.12f, 0.1f, 1};
        main.horizonColor = {0.9f, 0.5f, 0.3f, 1};
        main.fogEnd = 90;
        // Held by a reference that turns false when the arrow is destroyed, which is why it is
        // tested before use below.
        Ref<GameObject> arrow = ShootAtHead(*alive[0], 12);
        Frames(3);
        EXPECT_EQ(Cam().Active(), c.slows);
        // Compared with the component's own SlowScale, so tuning the slow motion does not break
        // the test.
        EXPECT_EQ(Time::TimeScale(), c.slows ? Cam().SlowScale : 1.0f);
        if (!c.slows)
            continue;
        ASSERT_TRUE(Cam().View->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(Camera::AllEnabled().back(), Cam().View.Get()) << "the follow view is on top";
        EXPECT_EQ(Cam().View->clearColor, main.clearColor) << "the level's sky";
        EXPECT_EQ(Cam().View->horizonColor, main.horizonColor);
        EXPECT_EQ(Cam().View->fogEnd, main.fogEnd);
        // Damage numbers are the one thing allowed over the follow view; any other visible
        // graphic, the HUD included, fails here.
        for (const std::string& path : Shown())
            EXPECT_NE(path.find("DamageNumbers"), std::string::npos) << path << " shows over it";
        if (arrow) {
            // Points from the view to the arrow. With the view at z 3 and an arrow at z 5 flying
            // toward +z, the product with its forward is 2, and a positive value means the view is
            // behind.
            const Vec3 behind =
                arrow->GetTransform().Position() - Cam().View->GetTransform().Position();
            EXPECT_GT(glm::dot(behind, arrow->GetTransform().Forward()), 0) << "behind the arrow";
        }
        // Slowed time makes the flight take more frames, so the test waits for the death itself,
        // with a limit.
        for (int i = 0; i < 120 && !alive[0]->IsDead(); ++i)
            Frames(1);
        ASSERT_TRUE(alive[0]->IsDead());
        Frames(10);
        EXPECT_TRUE(Cam().Active()) << "it stays on the fall a moment";
        Script().MouseButtonDown(0);
        Frames(1);
        Script().MouseButtonUp(0);
        Frames(1);
        EXPECT_FALSE(Cam().Active()) << "a click skips it";
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_FALSE(Cam().View->GetGameObject().ActiveInHierarchy());
        EXPECT_TRUE(Shows("ArrowsHud/TextArrows")) << "the HUD is back";
        EXPECT_TRUE(Shows("Hud/Balance"));
    }
}

TEST_F(LastShot, AGamepadTriggerSkipsItToo) {
    std::unique_ptr<VirtualGamepad> pad = PlugInGamepad(*engine);
    ASSERT_TRUE(pad->Attached());
    Open(Scenes::FirstLevel);
    std::vector<ThirdPersonCharacter*> alive = KillAllBut(1);
    alive[0]->HP = 1;
    ShootAtHead(*alive[0], 12);
    Frames(3);
    ASSERT_TRUE(Cam().Active());
    pad->SetTrigger(true, 1);
    Frames(2);
    EXPECT_FALSE(Cam().Active());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // The pull came soon after the shot, so these frames check that the camera does not take up
    // the same arrow again.
    Frames(5);
    EXPECT_FALSE(Cam().Active()) << "a skipped arrow is not followed again";
    pad->SetTrigger(true, 0);
    Frames(1);
    pad.reset();
}

TEST_F(LastShot, TheSlowMotionEndsByItselfAndTheWinFollows) {
    std::vector<ThirdPersonCharacter*> alive = KillAllBut(1);
    alive[0]->HP = 1;
    ShootAtHead(*alive[0], 12);
    Frames(3);
    ASSERT_TRUE(Cam().Active());
    // No input is given here, so the camera has to end on its own within this time.
    Seconds(3);
    EXPECT_FALSE(Cam().Active());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Seconds(3.5);
    // Found through the manager's transform, which also reaches an inactive child, so a win screen
    // still hidden fails the expectation and is not a null.
    EXPECT_TRUE(GameObject::FindWithTag(Tags::GameManager)
                    ->GetTransform()
                    .Find(Paths::WinScreen)
                    ->GetGameObject()
                    .ActiveSelf());
}

}  // namespace
}  // namespace bb::test
