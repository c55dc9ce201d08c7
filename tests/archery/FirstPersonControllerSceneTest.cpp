// The walking player in the day-cycle episode scenes: the shipped rig, a walk, the walls.
#include "archery/FirstPersonController.h"
#include "archery/FpsTestSupport.h"
#include "flow/GameManager.h"
#include "flow/SceneVocabulary.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"

namespace bb::test {
namespace {

// Runs the same walking tests in both day episodes, on the player the scene itself holds. SetUp
// opens the scene, finds the controller by name and lets half a second pass, so a test begins with
// the player standing on the floor and its start-up done. From there scripted keys and mouse
// movement drive the player, and Feet and Yaw give the position and heading to compare.
class EpisodeWalkTest : public FpsTest, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        FpsTest::SetUp();
        Open(GetParam());
        GameObject* go = GameObject::Find(Names::FPSController);
        ASSERT_NE(go, nullptr);
        player = go->GetComponent<FirstPersonController>();
        ASSERT_NE(player, nullptr);
        Seconds(0.5);  // lands and settles
    }
    FirstPersonController* player = nullptr;
};

TEST_P(EpisodeWalkTest, TheSceneHoldsTheWholeDesktopRig) {
    GameObject& go = player->GetGameObject();
    EXPECT_TRUE(go.CompareTag(Tags::Player));
    EXPECT_NE(go.GetComponent<CharacterController>(), nullptr);
    EXPECT_NE(go.GetComponent<AudioSource>(), nullptr);
    GameObject* head = GameObject::FindWithTag(Tags::CameraHead);
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->GetTransform().IsChildOf(go.GetTransform()));
    EXPECT_EQ(Camera::Main(), player->m_Camera.Get());
    EXPECT_TRUE(player->PcControls);
    EXPECT_TRUE(player->m_CharacterController->IsGrounded());
    EXPECT_NEAR(Feet(*player).y, 0, 0.1f) << "stands on the hall floor";

    GameObject* hub = GameObject::FindWithTag(Tags::GameManager);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->GetComponent<GameManager>()->FPSController.Get(), &go);
    // A missing child becomes null here, so the check below reports it instead of the lookup being
    // dereferenced.
    GameObject* controls = hub->GetTransform().Find(Names::Controls)
                               ? &hub->GetTransform().Find(Names::Controls)->GetGameObject()
                               : nullptr;
    ASSERT_NE(controls, nullptr);
    EXPECT_FALSE(controls->ActiveSelf()) << "desktop: no on-screen controls";
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
}

TEST_P(EpisodeWalkTest, HoldingWForASecondWalksAboutSpeedTimesTime) {
    const Vec3 start = Feet(*player);
    Script().PressKey(KeyCode::W);
    Seconds(1);
    Script().ReleaseKey(KeyCode::W);
    Vec3 d = Feet(*player) - start;
    // 5 per second for 1 s down the hall: the move direction is normalised, so the axis easing
    // in from 0 turns no slower walk.
    EXPECT_NEAR(d.z, 5 * 1, 0.15f);
    EXPECT_NEAR(d.x, 0, 0.05f);
    EXPECT_NEAR(d.y, 0, 0.05f);
}

TEST_P(EpisodeWalkTest, TheHallsFarWallStopsAWalkerForGood) {
    // Both houses' halls end at a wall whose inner face is at z = 20.
    const float wall = 20 - player->m_CharacterController->radius;
    const float x = Feet(*player).x;
    Script().PressKey(KeyCode::W);
    float farthest = -100;
    // Four seconds at 5 a second would cover 20 units, so the walker has time to reach the wall
    // and keep pushing. The largest z is taken each frame, which also catches a step into the wall
    // that is undone later.
    for (int i = 0; i < 60 * 4; ++i) {
        Frames(1);
        farthest = std::max(farthest, Feet(*player).z);
    }
    EXPECT_LE(farthest, wall + 0.01f);
    EXPECT_GT(Feet(*player).z, wall - 0.2f) << "walked up to it";
    EXPECT_NEAR(Feet(*player).x, x, 0.05f) << "straight down the hall";
    EXPECT_NEAR(Feet(*player).y, 0, 0.1f);
}

TEST_P(EpisodeWalkTest, MouseTurnsTheViewAtTheSettingsSensitivity) {
    Frames(1);
    const float k = player->m_MouseLook.XSensitivity;
    ASSERT_GT(k, 0) << "the level manager sets it from the look setting";
    Script().MouseMoveBy({40, 0});
    Frames(1);
    // 40 pixels count as 4 on the mouse axis, so a sensitivity of 2 would turn the view by 8
    // degrees.
    EXPECT_NEAR(Yaw(player->GetTransform()), 4 * k, 1e-2f);
    Script().PressKey(KeyCode::W);
    Seconds(1);
    // The heading is worked out from the forward vector after a second of walking, so a drift of
    // the view while moving would show too.
    Vec3 f = player->GetTransform().Forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * Math::Rad2Deg, 4 * k, 0.1f) << "walks where it looks";
}

TEST_P(EpisodeWalkTest, SpaceJumpsAndLeftControlCrouches) {
    const float ground = Feet(*player).y;
    Tap(KeyCode::Space);
    // The check falls in mid-jump; the further second below leaves time to land.
    Seconds(0.3);
    EXPECT_GT(Feet(*player).y, ground + 0.8f);
    Seconds(1);
    EXPECT_NEAR(Feet(*player).y, ground, 0.05f);
    Tap(KeyCode::LeftControl);
    EXPECT_TRUE(player->crouch);
    EXPECT_FLOAT_EQ(player->m_WalkSpeed, 1);
}

// Each test above runs once per scene listed here; GetParam in SetUp hands over the scene name.
INSTANTIATE_TEST_SUITE_P(DayEpisodes, EpisodeWalkTest,
                         ::testing::Values(Scenes::DayEpisode1, Scenes::DayEpisode2));

}  // namespace
}  // namespace bb::test
