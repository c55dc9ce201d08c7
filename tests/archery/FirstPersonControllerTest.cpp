// The walking controller: axes, jump and landing, crouch, footsteps, bob, pushes, turn, modes.
#include "archery/DinamicJoystick.h"
#include "archery/FirstPersonController.h"
#include "archery/FpsTestSupport.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace bb::test {
namespace {

// Checks the walking controller on a ground built by SetUp, with players made from a few JSON
// fields, so that speeds, heights and angles can be compared with worked figures. Tests hold
// scripted keys, run frames and then read the feet, the camera or the controller's own fields.
// SteadyStride skips the easing of the axes, so its one-second distance equals the speed. The
// second fixture adds an on-screen stick before the player is built, so the controller can pick it
// up at start.
class WalkerTest : public FpsTest {
  protected:
    void SetUp() override {
        FpsTest::SetUp();
        Ground();
    }
    /// Distance and direction covered in one second once the axes have settled.
    Vec3 SteadyStride(FirstPersonController& p) {
        Seconds(0.5);
        Vec3 from = Feet(p);
        Seconds(1);
        Vec3 d = Feet(p) - from;
        // Height is dropped so that settling on the ground does not count as distance covered.
        d.y = 0;
        return d;
    }
    Transform& CameraOf(FirstPersonController& p) { return p.m_Camera->GetTransform(); }
};

struct StrideCase {
    const char* name;
    std::vector<KeyCode> keys;
    float yaw;
    Vec3 direction;
};

TEST_F(WalkerTest, KeysWalkAtTheWalkingSpeedRelativeToTheBody) {
    const StrideCase cases[] = {
        {"forward", {KeyCode::W}, 0, {0, 0, 1}},
        {"back", {KeyCode::S}, 0, {0, 0, -1}},
        {"right", {KeyCode::D}, 0, {1, 0, 0}},
        {"forward turned right", {KeyCode::W}, 90, {1, 0, 0}},
        {"forward turned half", {KeyCode::UpArrow}, 180, {0, 0, -1}},
        // Both axes at 1: normalised, so no faster than one.
        {"diagonal", {KeyCode::W, KeyCode::D}, 0, glm::normalize(Vec3(1, 0, 1))},
    };
    float x = -20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirstPersonController* p = Player("{}", {x, 0, -20}, c.yaw);
        // Eight units apart, the players stay clear of one another: x runs from -20 to 20 over the
        // six cases.
        x += 8;
        ASSERT_NE(p, nullptr);
        for (KeyCode k : c.keys)
            Script().PressKey(k);
        Vec3 d = SteadyStride(*p);
        for (KeyCode k : c.keys)
            Script().ReleaseKey(k);
        EXPECT_NEAR(glm::length(d), 5, 0.15f);
        EXPECT_GT(glm::dot(glm::normalize(d), c.direction), 0.999f);
        Seconds(1);  // stop before the next player starts
        // The keys are shared by the players in the scene, so this one is switched off before the
        // next case presses them.
        p->GetGameObject().SetActive(false);
    }
}

TEST_F(WalkerTest, RunningSpeedWhenNotWalking) {
    FirstPersonController* p = Player(R"({"m_IsWalking": false})");
    Script().PressKey(KeyCode::W);
    EXPECT_NEAR(glm::length(SteadyStride(*p)), 10, 0.3f);
}

TEST_F(WalkerTest, StandingStillStaysPutOnTheGround) {
    FirstPersonController* p = Player();
    Vec3 at = Feet(*p);
    Seconds(2);
    EXPECT_NEAR(glm::distance(Feet(*p), at), 0, 0.01f);
    EXPECT_TRUE(p->m_CharacterController->IsGrounded());
    // On the ground the vertical speed is held at this downward push rather than at zero or at a
    // growing fall speed.
    EXPECT_NEAR(p->m_MoveDir.y, -p->m_StickToGroundForce, 1e-4f);
}

TEST_F(WalkerTest, JumpRisesAboutTheBallisticHeightAndLands) {
    FirstPersonController* p = Player();
    const float ground = Feet(*p).y;
    Tap(KeyCode::Space);
    EXPECT_TRUE(p->m_Jumping);
    // The request is used up as the jump starts, so one press gives one jump.
    EXPECT_FALSE(p->m_Jump);
    float top = 0;
    // Launched at 7 against a pull of 19.62 the player is in the air for about 0.71 s, so 90
    // frames cover the whole jump and the landing.
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        top = std::max(top, Feet(*p).y - ground);
    }
    // v^2 / (2 g k) = 49 / 39.24 = 1.25; the stepped rise overshoots by about v dt / 2.
    EXPECT_NEAR(top, 1.25f + 0.07f, 0.03f);
    EXPECT_NEAR(Feet(*p).y, ground, 1e-3f);
    EXPECT_FALSE(p->m_Jumping);
    EXPECT_EQ(p->m_AudioSource->clip, p->m_LandSound);
}

TEST_F(WalkerTest, JumpPressedInTheAirWaitsForTheGround) {
    FirstPersonController* p = Player("{}", {0, 6, 0});
    ASSERT_FALSE(p->m_CharacterController->IsGrounded());
    Tap(KeyCode::Space);
    EXPECT_TRUE(p->m_Jump) << "kept while airborne";
    bool landed = false;
    float afterLanding = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        // The height counts only if a landing was noted in an earlier frame, so the fall from 6
        // cannot pass for the jump.
        if (p->m_Jumping && landed)
            afterLanding = std::max(afterLanding, Feet(*p).y);
        // The jump may go off in the very frame that touches the ground, leaving IsGrounded false
        // again by its end, so m_Jumping counts as landed too.
        landed = landed || p->m_CharacterController->IsGrounded() || p->m_Jumping;
    }
    EXPECT_FALSE(p->m_Jump);
    EXPECT_GT(afterLanding, 0.5f) << "the waiting jump went off on the ground";
}

TEST_F(WalkerTest, WalkingOffAnEdgeDropsTheGroundPressure) {
    Build(R"({"objects": [{"name": "Ledge", "position": [0, 1.5, 0],
        "components": [{"type": "BoxCollider", "fields": {"size": [4, 3, 4]}}]}]})");
    // The ledge is 3 high and centred on 1.5, so its top is at 3; its edge at z = 2 is reached
    // after about 0.4 s of walking.
    FirstPersonController* p = Player("{}", {0, 3, 0});
    Seconds(0.3);
    ASSERT_TRUE(p->m_CharacterController->IsGrounded());
    Script().PressKey(KeyCode::W);
    bool sawFall = false;
    for (int i = 0; i < 120 && !sawFall; ++i) {
        Frames(1);
        if (!p->m_CharacterController->IsGrounded()) {
            sawFall = true;
            // From rest, not from the stick-to-ground speed.
            EXPECT_GT(p->m_MoveDir.y, -p->m_StickToGroundForce * 0.5f);
        }
    }
    EXPECT_TRUE(sawFall);
}

TEST_F(WalkerTest, CrouchSquashesTheBodyAndSetsBothSpeedsToOne) {
    FirstPersonController* p = Player(R"({"m_WalkSpeed": 3, "m_RunSpeed": 7})");
    float standingEye = CameraOf(*p).Position().y;
    p->m_WalkSpeed = 8;  // changed after start: standing up restores the start values
    Tap(KeyCode::LeftControl);
    EXPECT_TRUE(p->crouch);
    EXPECT_EQ(p->GetTransform().LocalScale(), Vec3(1, 0.3f, 1));
    EXPECT_FLOAT_EQ(p->m_WalkSpeed, 1);
    EXPECT_FLOAT_EQ(p->m_RunSpeed, 1);
    Seconds(0.5);
    EXPECT_LT(CameraOf(*p).Position().y, standingEye - 0.8f);

    Script().PressKey(KeyCode::W);
    EXPECT_NEAR(glm::length(SteadyStride(*p)), 1, 0.1f);
    // The key is let go first so that the eye height below is compared without head bob.
    Script().ReleaseKey(KeyCode::W);

    Tap(KeyCode::LeftControl);
    EXPECT_FALSE(p->crouch);
    EXPECT_EQ(p->GetTransform().LocalScale(), Vec3(1));
    EXPECT_FLOAT_EQ(p->m_WalkSpeed, 3);
    EXPECT_FLOAT_EQ(p->m_RunSpeed, 7);
    Seconds(0.5);
    EXPECT_NEAR(CameraOf(*p).Position().y, standingEye, 0.05f);
}

TEST_F(WalkerTest, TheCrouchLimiterKeepsACrouchingPlayerDown) {
    FirstPersonController* p = Player();
    Tap(KeyCode::LeftControl);
    p->crouchLimiter = true;
    // With the limiter on, this press must not stand the player up; the next one after the limiter
    // is off does.
    Tap(KeyCode::LeftControl);
    EXPECT_TRUE(p->crouch);
    EXPECT_FLOAT_EQ(p->m_WalkSpeed, 1);
    p->crouchLimiter = false;
    Tap(KeyCode::LeftControl);
    EXPECT_FALSE(p->crouch);
    // The limiter does not stop crouching down.
    p->crouchLimiter = true;
    Tap(KeyCode::LeftControl);
    EXPECT_TRUE(p->crouch);
}

TEST_F(WalkerTest, FootstepsComeWhileWalkingAndNeverRepeatAClip) {
    FirstPersonController* p = Player();
    // The clip played last sits in slot 0 and the next is taken from the others, so a changed name
    // in that slot marks a step.
    auto last = p->m_FootstepSounds[0].Name();
    Seconds(1);
    EXPECT_EQ(p->m_FootstepSounds[0].Name(), last) << "no steps while standing";

    Script().PressKey(KeyCode::W);
    int steps = 0;
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        std::string now = p->m_FootstepSounds[0].Name();
        if (now != last) {
            ++steps;
            EXPECT_EQ(p->m_AudioSource->clip.Name(), now) << "the clip just played moves to 0";
            last = now;
        }
    }
    // Walking: the cycle grows by (5 + 5) per second, one step per interval of 5.
    EXPECT_GE(steps, 5);
    EXPECT_LE(steps, 7);
}

TEST_F(WalkerTest, HeadBobSwaysWhileWalkingAndSettlesWhenStopped) {
    FirstPersonController* p = Player();
    const Vec3 rest = p->m_OriginalCameraPosition;
    Script().PressKey(KeyCode::W);
    float sway = 0, dip = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        // The local position leaves out the walk itself, so what remains is the bob.
        Vec3 c = CameraOf(*p).LocalPosition();
        sway = std::max(sway, std::fabs(c.x - rest.x));
        dip = std::max(dip, rest.y - c.y);
    }
    EXPECT_GT(sway, 0.02f);
    EXPECT_GT(dip, 0.03f);
    Script().ReleaseKey(KeyCode::W);
    Seconds(1);
    EXPECT_NEAR(CameraOf(*p).LocalPosition().y, rest.y, 1e-4f);
}

TEST_F(WalkerTest, LandingDipsTheCameraAndBringsItBack) {
    FirstPersonController* p = Player("{}", {0, 5, 0});
    ASSERT_FALSE(p->m_CharacterController->IsGrounded());
    const float rest = p->m_OriginalCameraPosition.y;
    float lowest = rest;
    // The fall from 5 takes about 0.71 s of these 1.5 s, which leaves time for the dip and the
    // return to rest.
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        lowest = std::min(lowest, CameraOf(*p).LocalPosition().y);
    }
    EXPECT_LT(lowest, rest - 0.05f);
    EXPECT_NEAR(CameraOf(*p).LocalPosition().y, rest, 1e-4f);
}

TEST_F(WalkerTest, WalkingIntoALooseBodyPushesItButNotAKinematicOne) {
    auto roots = Build(R"({"objects": [
      {"name": "Ball", "position": [0, 0.4, 2], "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.4}},
        {"type": "Rigidbody", "fields": {"mass": 0.5}}]},
      {"name": "Post", "position": [6, 0.5, 2], "components": [
        {"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"isKinematic": true}}]}]})");
    Player("{}", {0, 0, 0});
    FirstPersonController* b = Player("{}", {6, 0, 0});
    Vec3 ball = roots[0]->GetTransform().Position();
    Vec3 post = roots[1]->GetTransform().Position();
    // One key drives both players: the first meets the ball, the second the post six units to the
    // side.
    Script().PressKey(KeyCode::W);
    Seconds(2);
    EXPECT_GT(roots[0]->GetTransform().Position().z, ball.z + 1);
    EXPECT_EQ(roots[1]->GetTransform().Position(), post);
    EXPECT_LT(Feet(*b).z, post.z - 0.5f) << "the post blocks";
}

TEST_F(WalkerTest, APushIsATenthOfTheCapsuleVelocityUnlessOnlyStandingOnTheBody) {
    // The crate has no gravity and is out of the player's way, so any speed it shows comes from
    // the hit passed in by hand.
    auto roots = Build(R"({"objects": [{"name": "Crate", "position": [10, 5, 10], "components": [
        {"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"mass": 2, "useGravity": false}}]}]})");
    auto* body = roots[0]->GetComponent<Rigidbody>();
    FirstPersonController* p = Player("{}", {0, 20, 0});  // falling: touching nothing
    ControllerColliderHit hit;
    hit.controller = p->m_CharacterController.Get();
    hit.rigidbody = body;
    hit.point = roots[0]->GetTransform().Position();
    ASSERT_EQ(hit.controller->Flags(), CollisionFlags::None);
    const Vec3 v = hit.controller->Velocity();
    ASSERT_LT(v.y, -5);
    p->OnControllerColliderHit(hit);
    Frames(3);
    // A fall at -10 would give an impulse of -1 and, with a mass of 2, a crate speed of -0.5.
    EXPECT_NEAR(body->Velocity().y, v.y * 0.1f / 2, 0.01f) << "impulse over mass";

    Seconds(3);  // on the ground now: the last move touched only below
    ASSERT_EQ(hit.controller->Flags(), CollisionFlags::Below);
    body->SetVelocity(Vec3(0));
    // The player has to be moving: with a speed of zero the crate would stay still even without
    // the rule for standing on it.
    Script().PressKey(KeyCode::W);
    Seconds(0.5);
    p->OnControllerColliderHit(hit);
    Frames(3);
    EXPECT_EQ(body->Velocity(), Vec3(0));
}

TEST_F(WalkerTest, TurnModeFacesTheFirstEnemyAndPitchesTheCamera) {
    Build(R"({"objects": [{"name": "Zombie", "tag": "Enemy", "position": [10, 5, 0]}]})");
    FirstPersonController* p = Player(R"({"PcControls": false, "Catch": true})");
    Seconds(3);
    ASSERT_TRUE(p->viewDirectionMarker);
    EXPECT_EQ(p->viewDirectionMarker->GetGameObject().Name(), "Zombie");
    EXPECT_NEAR(Yaw(p->GetTransform()), 90, 1);
    Transform& cam = p->PlayerCam->GetTransform();
    Vec3 to = Vec3(10, 5, 0) - cam.Position();
    // Pitch is positive downward, so looking up is negative: a target 5 above the camera and 10
    // away gives about -26.6 degrees.
    float expected = -Math::Rad2Deg * std::atan2(to.y, glm::length(Vec3(to.x, 0, to.z)));
    EXPECT_NEAR(Signed(cam.EulerAngles().x), expected, 1);
}

TEST_F(WalkerTest, TurnModeEasesInAtSixPerSecond) {
    Build(R"({"objects": [{"name": "Zombie", "tag": "Enemy", "position": [10, 1.65, 0]}]})");
    FirstPersonController* p = Player(R"({"PcControls": false})");
    // Set after the player has started, so the turn has exactly one frame behind it at the check.
    p->Catch = true;
    Frames(1);
    // One frame covers 6/60 of the way: 9 of 90 degrees.
    EXPECT_NEAR(Yaw(p->GetTransform()), 9, 0.5f);
}

TEST_F(WalkerTest, DesktopControlsReadTheKeysAndHideTheTouchControls) {
    // The controls have to be in the scene before the player is built, since it switches them off
    // as it starts.
    auto roots = Build(R"({"objects": [{"name": "Controls", "tag": "Controls"}]})");
    FirstPersonController* p = Player();
    EXPECT_FALSE(roots[0]->ActiveSelf());
    EXPECT_FALSE(p->LockRotateView);
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::Visible());
}

class TouchWalkerTest : public WalkerTest {
  protected:
    void SetUp() override {
        WalkerTest::SetUp();
        GameObject* area = BuildOnCanvas("Joystick");
        ASSERT_NE(area, nullptr);
        stick = area->GetComponent<DinamicJoystick>();
    }
    /// Holds the stick fully to the right.
    void HoldRight() {
        // The finger goes down and gets a frame of its own, which sets the stick's centre; the
        // drag of 100 pixels after it then reads as full deflection.
        Script().PointerDown(0, {300, 200});
        Frames(1);
        Script().PointerMove(0, {400, 200});
    }
    DinamicJoystick* stick = nullptr;
};

TEST_F(TouchWalkerTest, TouchControlsWalkFromTheStickAndIgnoreKeysAndMouse) {
    auto roots = Build(R"({"objects": [{"name": "Controls", "tag": "Controls"}]})");
    FirstPersonController* p =
        Player(R"({"PcControls": false, "m_MouseLook": {"lockCursor": false}})");
    EXPECT_TRUE(roots[0]->ActiveSelf()) << "touch controls stay up";
    EXPECT_TRUE(p->LockRotateView);
    EXPECT_EQ(p->DJstick.Get(), stick);

    // Key and mouse move are both live here, so standing still and facing 0 shows that touch mode
    // reads neither.
    Script().PressKey(KeyCode::W);
    Script().MouseMoveBy({300, 0});
    Vec3 still = SteadyStride(*p);
    EXPECT_NEAR(glm::length(still), 0, 0.01f);
    EXPECT_NEAR(Yaw(p->GetTransform()), 0, 1e-3f);
    Script().ReleaseKey(KeyCode::W);

    HoldRight();
    Vec3 d = SteadyStride(*p);
    EXPECT_NEAR(glm::length(d), 5, 0.15f);
    EXPECT_GT(d.x, 4.8f);
}

TEST_F(TouchWalkerTest, AnyDeflectionWalksAtFullSpeedInItsDirection) {
    FirstPersonController* p = Player(R"({"PcControls": false})");
    Script().PointerDown(0, {300, 200});
    Frames(1);
    const float w = stick->Background->ScreenRect().width;
    // A width / 80 on each axis is a quarter of full deflection, yet the speed is the full 5,
    // because the direction is normalised before the speed is applied.
    Script().PointerMove(0, Vec2(300, 200) + Vec2(1, -1) * (w / 80));
    Frames(1);
    ASSERT_NEAR(stick->Horizontal(), 0.25f, 1e-4f);
    Vec3 d = SteadyStride(*p);
    EXPECT_NEAR(glm::length(d), 5, 0.15f);
    EXPECT_GT(glm::dot(glm::normalize(d), glm::normalize(Vec3(1, 0, -1))), 0.999f);
}

TEST_F(TouchWalkerTest, DesktopControlsIgnoreTheStick) {
    FirstPersonController* p = Player();
    HoldRight();
    EXPECT_NEAR(glm::length(SteadyStride(*p)), 0, 0.01f);
    // The stick does read 1, so the stillness comes from the controller and not from an idle
    // stick.
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1);
}

TEST_F(WalkerTest, TouchControlsWithoutAStickStandStill) {
    FirstPersonController* p = Player(R"({"PcControls": false})");
    EXPECT_FALSE(p->DJstick);
    Script().PressKey(KeyCode::W);
    EXPECT_NEAR(glm::length(SteadyStride(*p)), 0, 0.01f);
}

TEST_F(WalkerTest, ADisabledCapsuleStaysWhileInputStillUpdates) {
    FirstPersonController* p = Player();
    p->m_CharacterController->SetEnabled(false);
    Vec3 at = Feet(*p);
    Script().PressKey(KeyCode::W);
    Seconds(1);
    EXPECT_EQ(Feet(*p), at);
    // The axis has eased in to nearly 1 although the capsule is off, so reading the input does not
    // depend on the move.
    EXPECT_GT(p->m_Input.y, 0.9f);
}

TEST_F(WalkerTest, ADisabledControllerDoesNothing) {
    FirstPersonController* p = Player();
    p->SetEnabled(false);
    Vec3 at = Feet(*p);
    Script().PressKey(KeyCode::W);
    Script().MouseMoveBy({100, 0});
    Seconds(1);
    Tap(KeyCode::LeftControl);
    EXPECT_EQ(Feet(*p), at);
    EXPECT_EQ(p->m_Input, Vec2(0));
    EXPECT_FALSE(p->crouch);
    EXPECT_NEAR(Yaw(p->GetTransform()), 0, 1e-3f);
}

}  // namespace
}  // namespace bb::test
