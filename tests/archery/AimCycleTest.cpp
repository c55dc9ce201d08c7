// The aim, draw and shoot cycle of the first level, driven through the aim button.
#include "archery/ArcheryTestSupport.h"
#include "archery/ForCamRotate.h"
#include "archery/Player.h"
#include "archery/PlayerAimRay.h"
#include "flow/GameManager.h"
#include "flow/SceneVocabulary.h"
#include "flow/WinChecker.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIRect.h"

namespace bb::test {
namespace {

// Drives the aim button by finger, mouse and keyboard and checks what the level does in answer:
// stepping out of cover, drawing the bow, shooting or cancelling, and gliding back. Each test
// opens the first level, presses, lets frames run until the bow shows or the shot is armed, and
// then releases or cancels. Results are read from the button's own state, the animator, the camera
// rig and the arrows in the scene. Timings are counted in frames at 60 a second, so the checks sit
// a few frames on either side of each expected moment.
class AimCycle : public ArcheryTest {
  protected:
    void SetUp() override {
        ArcheryTest::SetUp();
        Open(Scenes::FirstLevel);
    }
    bool Aiming() {
        return Find(Names::ThirdPersonController).GetComponent<Animator>()->GetBool("Aim");
    }
    GameObject& Bow() { return *Button().Bow; }
    GameObject& Archer() { return *Button().Archer; }
    Transform& CameraT() { return Camera::Main()->GetTransform(); }
    ForCamRotate& Rig() {
        return *GameObject::FindWithTag(Tags::CameraTP)->GetComponent<ForCamRotate>();
    }
    /// The alpha the UI draws an object's own graphic with.
    static float DrawnAlpha(const GameObject& object) {
        // The answer comes from the draw list and not from the graphic's own colour, so fading
        // applied on the way to the screen counts. An object that is not drawn at all gives 0.
        for (const UIDrawItem& item : EventSystem::Current().DrawList()) {
            if (&item.graphic->GetGameObject() == &object)
                return item.color.a;
        }
        return 0;
    }
    /// Presses and holds until the first-person bow replaces the body.
    void PressUntilBowShown() {
        PressAim();
        // The wait ends after 120 frames, or 2 s, so a bow that never appears fails the assertion
        // below and does not hang the test.
        for (int i = 0; i < 120 && !Bow().ActiveSelf(); ++i)
            Frames(1);
        ASSERT_TRUE(Bow().ActiveSelf());
    }
};

TEST_F(AimCycle, ReleaseBeforeTheFullDrawGoesBackToCoverWithoutAnArrow) {
    const int before = Button().Arrows;
    PressUntilBowShown();
    Frames(10);
    // Ten frames after the bow appears the draw is still running. This precondition makes the
    // release an early one; otherwise the test would be shooting.
    ASSERT_FALSE(Button().CanShoot);
    ReleaseAim();
    Frames(1);
    EXPECT_FALSE(Aiming());
    EXPECT_FALSE(Button().Zooming);
    EXPECT_EQ(Button().Arrows, before);
    EXPECT_EQ(ArrowsText(), std::to_string(before));
    EXPECT_EQ(ArrowsInFlight(), 0);
    // The bow stays away, and once the body shows again it stays shown all the way back.
    const Vec3 cover = Find(Names::CameraCoords).GetTransform().Position();
    // Remembers whether the body was visible in the frame before. The body may be hidden at first,
    // but once it has shown, hiding again for even one frame fails the loop.
    bool shown = false;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        ASSERT_FALSE(Bow().ActiveSelf()) << "frame " << i;
        ASSERT_TRUE(Archer().ActiveSelf() || !shown) << "frame " << i;
        shown = Archer().ActiveSelf();
    }
    EXPECT_TRUE(shown);
    EXPECT_NEAR(Math::Distance(CameraT().Position(), cover), 0, 0.02f);
    EXPECT_FLOAT_EQ(Camera::Main()->fieldOfView, 60);
    EXPECT_EQ(ArrowsInFlight(), 0);
}

TEST_F(AimCycle, AQuickTapNeverStartsTheAim) {
    // The longest tap, 17 frames, is about 0.28 s. The 60 frames after each release leave time for
    // an aim that starts late to show up, and return the button to rest before the next tap.
    for (int held : {1, 10, 17}) {
        SCOPED_TRACE(held);
        PressAim();
        Frames(held);
        ReleaseAim();
        Frames(60);
        EXPECT_FALSE(Button().Zooming);
        EXPECT_FALSE(Aiming());
        EXPECT_FLOAT_EQ(Camera::Main()->fieldOfView, 60);
    }
}

TEST_F(AimCycle, ReleaseAfterTheFullDrawShootsOneArrowAndCoverFollows) {
    const int before = Button().Arrows;
    ASSERT_TRUE(PressUntilDrawn());
    ReleaseAim();
    Frames(1);
    EXPECT_EQ(ArrowsInFlight(), 1);
    EXPECT_EQ(Button().Arrows, before - 1);
    EXPECT_EQ(ArrowsText(), std::to_string(before - 1));
    EXPECT_FALSE(Button().CanShoot);
    EXPECT_FALSE(GameObject::FindWithTag(Tags::BowArrow)) << "the drawn arrow left with the shot";
    // With the frame after the release this makes 43 frames, 43 / 60 = 0.72 s. The bow must still
    // be out here and gone by frame 46, which brackets the return to cover.
    Frames(42);  // 0.72 s after the release
    EXPECT_TRUE(Button().Zooming);
    EXPECT_TRUE(Bow().ActiveSelf());
    Frames(3);  // 0.77 s
    EXPECT_FALSE(Button().Zooming);
    EXPECT_FALSE(Aiming());
    EXPECT_FALSE(Bow().ActiveSelf());
    EXPECT_TRUE(Button().BowArrow->ActiveSelf());
    Frames(10);  // the camera has left the stepped-out body
    EXPECT_TRUE(Archer().ActiveSelf());
    EXPECT_EQ(Button().Arrows, before - 1);
}

TEST_F(AimCycle, TheAimRayAndTheCancelButtonLiveOnlyWhileTheButtonIsHeld) {
    auto* ray = Find(Names::ThirdPersonController).GetComponent<PlayerAimRay>();
    EXPECT_FALSE(ray->Enabled());
    GameObject& icon = Button().GetTransform().Find("Icon")->GetGameObject();
    // The alpha at rest is the yardstick for both later checks: at most a fifth of it while
    // aiming, and exactly it again after the release.
    const float shown = DrawnAlpha(icon);
    PressUntilBowShown();
    EXPECT_TRUE(ray->Enabled());
    EXPECT_TRUE(Button().CancelShootBtn->ActiveSelf());
    EXPECT_LE(DrawnAlpha(icon), 0.2f * shown) << "the aim button fades while aiming";
    EXPECT_EQ(EventSystem::Current().PressReceiver(AimButtonCentre()), &Button().GetGameObject())
        << "and still takes a press";
    ReleaseAim();
    Frames(1);
    EXPECT_FALSE(ray->Enabled());
    EXPECT_FALSE(Button().CancelShootBtn->ActiveSelf());
    EXPECT_FLOAT_EQ(DrawnAlpha(icon), shown);
}

TEST_F(AimCycle, SlidingTheHeldFingerOntoTheCancelButtonAbandonsTheShot) {
    const int before = Button().Arrows;
    ASSERT_TRUE(PressUntilDrawn());
    // The pointer moves without being lifted, so this is a slide and not a click. The release
    // further down then has to find nothing left to shoot.
    Script().PointerMove(0, Button().CancelShootBtn->GetComponent<UIRect>()->ScreenRect().Center());
    Frames(2);
    EXPECT_FALSE(Button().CanShoot);
    EXPECT_FALSE(Button().Zooming);
    EXPECT_FALSE(Aiming());
    ReleaseAim();
    Frames(2);
    EXPECT_EQ(ArrowsInFlight(), 0);
    EXPECT_EQ(Button().Arrows, before);
}

TEST_F(AimCycle, TheLookSliderSetsTheDragSensitivityAndTheHeldFingerTurnsTheView) {
    auto* slider = GameObject::FindWithTag(Tags::GameManager)
                       ->GetTransform()
                       .Find("UI/Settings/Window/Pages/Controls/LookSens/Slider")
                       ->GetGameObject()
                       .GetComponent<Slider>();
    // Set before the press, so that the check below shows that starting an aim does not overwrite
    // the player's choice.
    slider->SetValue(20);
    PressUntilBowShown();
    EXPECT_FLOAT_EQ(Rig()._mouseSensivity, 20) << "the slider outlasts the aim's own setting";
    const float yaw = Rig()._RotatingY;
    Script().PointerMove(0, AimButtonCentre() + Vec2(-40, 0));  // drag left: turn left
    Frames(2);
    // 40 pixels at sensitivity 20 turn the view by 40 * 20 / 100 = 8, and a drag to the left
    // raises the angle.
    EXPECT_NEAR(Rig()._RotatingY - yaw, 40 * 20 / 100.0f, 1e-3f);
    ReleaseAim();
    Frames(1);
    // Goes back over the same 40 pixels after the release. If the finger were still followed, the
    // turn of 8 would be undone.
    Script().PointerMove(0, AimButtonCentre());
    Frames(2);
    EXPECT_NEAR(Rig()._RotatingY - yaw, 40 * 20 / 100.0f, 1e-3f)
        << "a released finger turns nothing";
}

TEST_F(AimCycle, AnArrowThatMeetsNothingIsGoneFourSecondsAfterTheShot) {
    PressAim();
    Frames(1);
    Script().PointerMove(0, AimButtonCentre() + Vec2(0, 200));  // drag up: look high over the wall
    Frames(1);
    for (int i = 0; i < 300 && !Button().CanShoot; ++i)
        Frames(1);
    ASSERT_TRUE(Button().CanShoot);
    ReleaseAim();
    Frames(1);
    ASSERT_EQ(ArrowsInFlight(), 1);
    // Held as a Ref because the arrow is destroyed while the test still watches it; the Ref then
    // tests false, where a plain pointer would dangle.
    Ref<GameObject> arrow = GameObject::FindWithTag(Tags::Arrow);
    // One frame has passed since the release, so this reaches frame 235, or 3.92 s. The 8 frames
    // after it reach 243, or 4.05 s, past the arrow's end.
    Frames(60 * 4 - 6);  // just under 4 s after the shot
    EXPECT_TRUE(arrow) << "it flew on, meeting nothing";
    Frames(8);
    EXPECT_FALSE(arrow);
}

struct DrawCase {
    const char* bowKey;  // nullptr: a Wood bow
    float speed;
};

TEST_F(AimCycle, TheDrawRunsAtTheEquippedBowsSpeed) {
    for (DrawCase c : {DrawCase{nullptr, 1.0f}, DrawCase{"BowGoldEqd", 1 / 0.7f},
                       DrawCase{"BowDiamondEqd", 1 / 0.83f}}) {
        SCOPED_TRACE(c.bowKey ? c.bowKey : "Wood");
        // Clears the bow key of the case before, so that the gold bow is not still equipped in the
        // diamond case. Both this and the new key come before the scene opens, so the level starts
        // with the right bow.
        Prefs::DeleteAll();
        if (c.bowKey)
            Prefs::SetInt(c.bowKey, 1);
        Open(Scenes::FirstLevel);
        PressUntilBowShown();
        EXPECT_NEAR(Bow().GetComponent<Animator>()->speed, c.speed, 1e-4f);
        EXPECT_NEAR(Bow().GetComponent<AudioSource>()->pitch, c.speed, 1e-4f);
        // Counting starts when the bow appears, not at the press, so the glide out of cover is
        // left out. For the gold bow 0.85 * 0.7 = 0.595 s is expected, about 36 frames, with 2.5
        // frames allowed either way.
        int frames = 0;
        while (!Button().CanShoot && frames < 200) {
            Frames(1);
            ++frames;
        }
        // The draw clip arms the shot 0.85 s in at normal speed.
        EXPECT_NEAR(frames / 60.0f, 0.85f / c.speed, 2.5f / 60);
        ReleaseAim();
        Frames(1);
    }
}

TEST_F(AimCycle, TheLastArrowFreezesTheLevelOnTheArrowOfferThreeSecondsLater) {
    Button().Arrows = 1;
    ASSERT_TRUE(PressUntilDrawn());
    ReleaseAim();
    Frames(1);
    ASSERT_EQ(Button().Arrows, 0);
    GameObject& offer = GameObject::FindWithTag(Tags::GameManager)
                            ->GetTransform()
                            .Find(Paths::BuyArrows)
                            ->GetGameObject();
    // Together with the frame after the release this is 177 frames, 2.95 s, just before the offer.
    // The next 6 frames reach 183, or 3.05 s, just after it.
    Frames(60 * 3 - 4);
    EXPECT_FALSE(offer.ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Frames(6);
    EXPECT_TRUE(offer.ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // With no arrows left the aim button does nothing.
    Time::SetTimeScale(1);
    // The offer is closed and time runs again, so that neither a frozen clock nor a window in the
    // way can be what stops the next press. Only the empty quiver is left to do it.
    offer.SetActive(false);
    Frames(50);
    PressAim();
    Frames(40);
    EXPECT_FALSE(Aiming());
    EXPECT_FALSE(Button().Zooming);
}

TEST_F(AimCycle, TheMouseHeldOutsideTheControlsAimsTurnsTheViewAndShoots) {
    const int before = Button().Arrows;
    const Vec2 open(800, 420);
    // The chosen point must be clear of the UI, or the press would test a control and not the open
    // view.
    ASSERT_FALSE(EventSystem::IsPointerOverUI(open));
    Script().MouseMoveTo(open);
    Frames(1);
    Script().MouseButtonDown(0);
    Frames(2);
    EXPECT_TRUE(Aiming());
    for (int i = 0; i < 120 && !Button().CanShoot; ++i)
        Frames(1);
    ASSERT_TRUE(Button().CanShoot);
    const float yaw = Rig()._RotatingY;
    // Moves with the left button still held, after the draw is complete. The angle falls as the
    // mouse goes right, the same sense as the finger drag.
    Script().MouseMoveTo(open + Vec2(40, 0));
    Frames(2);
    EXPECT_LT(Rig()._RotatingY, yaw) << "moving the held mouse right turns right";
    Script().MouseButtonUp(0);
    Frames(1);
    EXPECT_EQ(ArrowsInFlight(), 1);
    EXPECT_EQ(Button().Arrows, before - 1);
}

TEST_F(AimCycle, TheLeftMouseAimsAnywhereButOnAButtonAndTheRightDragLooksAround) {
    GameObject* hub = GameObject::FindWithTag(Tags::GameManager);
    const auto centre = [&](const char* path) {
        return hub->GetTransform()
            .Find(path)
            ->GetGameObject()
            .GetComponent<UIRect>()
            ->ScreenRect()
            .Center();
    };
    // The touch drag panel is no button for the mouse: a press there aims as anywhere else.
    Script().MouseMoveTo(centre("Controls/RotatePanel"));
    Frames(1);
    Script().MouseButtonDown(0);
    Frames(2);
    EXPECT_TRUE(Aiming());
    Script().MouseButtonUp(0);
    Frames(60);
    ASSERT_FALSE(Aiming());

    Script().MouseMoveTo(centre("UI/Hud/PauseButton"));
    Frames(1);
    Script().MouseButtonDown(0);
    // Held for 30 frames, far longer than the 2 that were enough to start an aim on the drag
    // panel, so a missing aim here is not just a matter of waiting.
    Frames(30);
    EXPECT_FALSE(Aiming());
    Script().MouseButtonUp(0);
    Frames(1);
    Manager().Resume();  // the pause button paused the level
    Frames(1);

    // A right drag turns the cover view, and a left drag there no longer does.
    const float yaw = Rig()._RotatingY;
    Script().MouseMoveTo(Vec2(300, 360));
    Frames(1);
    Script().MouseButtonDown(1);
    Frames(1);
    Script().MouseMoveTo(Vec2(400, 360));
    Frames(2);
    // A drag of 100 pixels divided by 100 leaves exactly the sensitivity as the turn, downwards
    // because the drag goes right.
    EXPECT_NEAR(Rig()._RotatingY, yaw - 100 * Rig()._mouseSensivity / 100, 1e-3f);
    EXPECT_FALSE(Aiming());
    Script().MouseButtonUp(1);
    Frames(1);
    // No button is down for this move of 200 pixels, so the angle has to stay at the value checked
    // above.
    Script().MouseMoveTo(Vec2(200, 360));
    Frames(2);
    EXPECT_NEAR(Rig()._RotatingY, yaw - 100 * Rig()._mouseSensivity / 100, 1e-3f)
        << "the view stays where the drag left it";
}

TEST_F(AimCycle, ARightClickWhileAimingAbandonsTheShot) {
    const int before = Button().Arrows;
    ASSERT_TRUE(MouseHoldUntilDrawn(Vec2(800, 420)));
    Script().MouseButtonDown(1);
    Frames(1);
    EXPECT_FALSE(Button().CanShoot);
    EXPECT_FALSE(Button().Zooming);
    // The left button stays down until after the right one is released, so for a moment it is the
    // cancelled press alone that is held. The 60 frames then give it time to step out again if it
    // could.
    Script().MouseButtonUp(1);
    Script().MouseButtonUp(0);
    Frames(60);
    EXPECT_EQ(ArrowsInFlight(), 0);
    EXPECT_EQ(Button().Arrows, before);
    EXPECT_FALSE(Aiming()) << "the press that was cancelled does not step out again";
}

TEST_F(AimCycle, APressHeldThroughTheReturnToCoverStepsOutAgain) {
    // Pressed again while the shot's return is due, by finger and by mouse.
    for (bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "mouse" : "finger");
        // Each pass opens the level afresh, so the mouse pass does not inherit the finger pass's
        // arrows or camera position.
        Open(Scenes::FirstLevel);
        ASSERT_TRUE(PressUntilDrawn());
        ReleaseAim();
        Frames(20);
        if (mouse) {
            Script().MouseMoveTo(Vec2(800, 420));
            Script().MouseButtonDown(0);
        } else {
            PressAim();
        }
        // 20 frames passed before the new press, so this ends 60 frames, or 1 s, after the
        // release. The return at frame 45 has happened by then, and the new press has been held
        // right through it.
        Frames(40);  // the return to cover comes 0.75 s after the shot
        ASSERT_FALSE(Button().Zooming);
        int frames = 0;
        while (!Button().Zooming && frames < 120) {
            Frames(1);
            ++frames;
        }
        EXPECT_TRUE(Button().Zooming) << "the held press never stepped out";
        EXPECT_LT(frames, 60);
        if (mouse)
            Script().MouseButtonUp(0);
        else
            ReleaseAim();
        Frames(60);
    }
}

TEST_F(AimCycle, BackInCoverTheViewIsLevelAndTheCameraNeverSitsInTheBody) {
    Transform* head = Archer().GetTransform().Find("Head");
    ASSERT_NE(head, nullptr);
    // While the body shows, its head (a box half a block wide) takes under two fifths of the
    // view's height: closer, the back of the head fills the screen as the camera glides by.
    auto headStaysSmall = [&](const char* way, int frame) {
        if (!Archer().ActiveInHierarchy())
            return;
        // Vector from the camera to the middle of the head, which lies 0.25 above the head's own
        // position.
        const Vec3 toHead = head->Position() + Vec3(0, 0.25f, 0) - CameraT().Position();
        const float ahead = glm::dot(toHead, CameraT().Forward());
        // Angle that the head's height of 0.5 takes up at its depth in front of the camera. At a
        // field of view of 60 the limit is 24 degrees, which the head reaches at a depth of about
        // 1.18. The floor of 0.01 keeps the division away from zero.
        const float degrees = 2 * glm::degrees(std::atan(0.25f / std::max(ahead, 0.01f)));
        if (ahead > 0) {
            EXPECT_LT(degrees, Camera::Main()->fieldOfView * 0.4f) << way << " frame " << frame;
        }
        // Applies behind the camera as well, where the angle says nothing: the camera must not
        // pass through the head even when looking away from it.
        EXPECT_GT(glm::length(toHead), 0.6f) << way << " frame " << frame;
    };
    PressAim();
    Frames(1);
    Script().PointerMove(0, AimButtonCentre() + Vec2(-80, 150));  // look up and to the left
    for (int i = 0; i < 120 && !Button().CanShoot; ++i) {
        Frames(1);
        headStaysSmall("out", i);
    }
    ASSERT_TRUE(Button().CanShoot);
    const float yaw = Rig()._RotatingY;
    ASSERT_LT(Rig()._RotatingX, -10) << "looking up";
    // The finger stays down for the whole way back and is lifted only after the 90 frames, so the
    // glide is checked while the cancelled press is still held.
    Button().CancelShoot();  // as the X button's click does
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        headStaysSmall("back", i);
    }
    ReleaseAim();
    Frames(1);
    EXPECT_TRUE(Archer().ActiveSelf());
    EXPECT_NEAR(Rig()._RotatingX, 0, 0.01f);
    EXPECT_NEAR(Rig()._RotatingY, yaw, 1e-3f) << "it keeps facing the way it aimed";
}

TEST_F(AimCycle, SpaceHoldsTheAimButtonToo) {
    const int before = Button().Arrows;
    Script().PressKey(KeyCode::Space);
    Frames(2);
    EXPECT_TRUE(Aiming());
    for (int i = 0; i < 120 && !Button().CanShoot; ++i)
        Frames(1);
    ASSERT_TRUE(Button().CanShoot);
    // Letting go of the key must shoot just as lifting a finger does: one arrow fewer and the shot
    // no longer armed.
    Script().ReleaseKey(KeyCode::Space);
    Frames(1);
    EXPECT_EQ(Button().Arrows, before - 1);
    EXPECT_FALSE(Button().CanShoot);
}

TEST_F(AimCycle, AClickOnTheCancelButtonAbandonsAnAimHeldWithSpace) {
    const int before = Button().Arrows;
    Script().PressKey(KeyCode::Space);
    for (int i = 0; i < 120 && !Button().CanShoot; ++i)
        Frames(1);
    ASSERT_TRUE(Button().CanShoot);
    std::string error;
    // Space stays down during the click, so the aim is still held when the cancel button takes it.
    // Releasing the key afterwards must not shoot.
    ASSERT_TRUE(Script().Click("GameManager/Controls/CancelShootBtn", error)) << error;
    Frames(2);
    EXPECT_FALSE(Button().CanShoot);
    EXPECT_FALSE(Aiming());
    Script().ReleaseKey(KeyCode::Space);
    Frames(2);
    EXPECT_EQ(Button().Arrows, before);
    EXPECT_EQ(ArrowsInFlight(), 0);
}

TEST_F(AimCycle, AWonLevelMakesNoArrowOffer) {
    Button().Arrows = 1;
    ASSERT_TRUE(PressUntilDrawn());
    ReleaseAim();
    Frames(30);
    GameObject* hub = GameObject::FindWithTag(Tags::GameManager);
    // Set half a second after the last shot, well before the offer is due at 3 s. The wait that
    // follows ends at 3.5 s, so an offer that ignored the win would be up by then.
    hub->GetComponent<WinChecker>()->Win = true;
    Frames(60 * 3);
    EXPECT_FALSE(hub->GetTransform().Find(Paths::BuyArrows)->GetGameObject().ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace bb::test
