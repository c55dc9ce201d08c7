// A creature body driven by player input: camera-relative walking on its animation's root motion,
// jumps, and crouching that a low ceiling holds down.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BuildPaths.h"
#include "archery/DinamicJoystick.h"
#include "enemies/ThirdPersonCharacter.h"
#include "enemies/ThirdPersonUserControl.h"
#include "flow/SceneVocabulary.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/Prefs.h"

namespace bb::test {
namespace {

const char* kGround = R"(
  {"name": "Ground", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
  {"name": "Controls", "tag": "Controls"},
  {"name": "Stick", "components": [{"type": "DinamicJoystick"}]},
  {"name": "FreeLook", "tag": "CameraTP",
   "components": [{"type": "ForCamRotate", "enabled": false}]},)";

// Looking along +X: forward on the stick walks +X, right walks -Z.
const char* kCamera = R"(
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -4], "rotation": [0, 90, 0],
   "components": [{"type": "Camera"}]},)";

// The shipped probe length, 0.1, ends exactly on the floor of a resting body.
std::string Walker(bool pc, float probe = 0.1f) {
    return std::string(R"(
  {"name": "Walker", "components": [
     {"type": "Animator", "fields": {"controller": "Humanoid"}},
     {"type": "Rigidbody", "fields": {"mass": 60}},
     {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 2, "center": [0, 1, 0]}},
     {"type": "ThirdPersonCharacter", "fields": {"HP": 30, "m_GroundCheckDistance": )" +
                       std::to_string(probe) + R"(}},
     {"type": "ThirdPersonUserControl", "fields": {"PcControls": )") +
           (pc ? "true" : "false") + R"(}}],
   "children": [{"name": "Body"}, {"name": "Head"}, {"name": "ArmL"}, {"name": "ArmR"},
                {"name": "LegL"}, {"name": "LegR"}]})";
}

class UserControl : public ::testing::Test {
  protected:
    void TearDown() override {
        engine.reset();
        Prefs::Install(nullptr);
    }
    void Build(bool camera, bool pc, float probe = 0.1f) {
        engine.reset();
        Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
        store = PrefsStore::OpenInMemory();
        Prefs::Install(store.get());
        engine = std::make_unique<Engine>();
        InputSystem::Of(*engine);
        ScriptedInput::Of(*engine);
        const std::string scene = std::string(R"({"objects": [)") + kGround +
                                  (camera ? kCamera : "") + Walker(pc, probe) + "]}";
        engine->AddToScene(engine->Loader().BuildFromText(scene, "walk.json"));
        ASSERT_TRUE(engine->FatalError().empty()) << engine->FatalError();
        walker = GameObject::Find("Walker");
        body = walker->GetComponent<ThirdPersonCharacter>();
        Frames(20);  // settled on the ground
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Input::RunFrame(*engine, 1.0 / 60);
    }
    Vec3 At() const { return walker->GetTransform().Position(); }
    ScriptedInput& Script() { return ScriptedInput::Of(*engine); }
    CapsuleCollider& Capsule() { return *walker->GetComponent<CapsuleCollider>(); }

    std::unique_ptr<PrefsStore> store;
    std::unique_ptr<Engine> engine;
    GameObject* walker = nullptr;
    ThirdPersonCharacter* body = nullptr;
};

TEST_F(UserControl, TheStickWalksTheBodyRelativeToTheCameraOnItsRootMotion) {
    struct Case {
        const char* name;
        bool camera;
        bool pc;
        Vec2 stick;  // horizontal, vertical
        Vec3 way;
    };
    const Case cases[] = {
        {"desktop axes, camera along +X", true, true, {0, 1}, {1, 0, 0}},
        {"on-screen stick to the right", true, false, {1, 0}, {0, 0, -1}},
        {"no camera: world axes", false, true, {0, 1}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Build(c.camera, c.pc);
        EXPECT_EQ(log.ContainsPart("no main camera found"), !c.camera);
        if (c.pc) {
            VirtualInput::SetAxis("Horizontal", c.stick.x);
            VirtualInput::SetAxis("Vertical", c.stick.y);
            EXPECT_FALSE(GameObject::Find("Controls")) << "the on-screen controls hide";
            EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
            EXPECT_TRUE(GameObject::Find("FreeLook")->GetComponent<Behaviour>()->Enabled());
        } else {
            GameObject::Find("Stick")->GetComponent<DinamicJoystick>()->input = c.stick;
        }
        const Vec3 start = At();
        Frames(180);
        const Vec3 moved = At() - start;
        EXPECT_GT(glm::dot(moved, c.way), 1.5f) << "one unit a second at a walk";
        EXPECT_LT(glm::length(moved - glm::dot(moved, c.way) * c.way), 0.5f) << "and no sideways";
        EXPECT_LT(Math::Angle(walker->GetTransform().Forward(), c.way), 15.0f)
            << "turned to where it walks";
        VirtualInput::SetAxis("Horizontal", 0);
        VirtualInput::SetAxis("Vertical", 0);
    }
}

TEST_F(UserControl, JumpLeavesTheGroundAndLandsButNotFromACrouch) {
    for (bool crouching : {false, true}) {
        SCOPED_TRACE(crouching ? "crouching" : "standing");
        Build(true, true);
        if (crouching) {
            Script().PressKey(KeyCode::C);
            Frames(5);
        }
        Script().PressKey(KeyCode::Space);
        Frames(1);
        Script().ReleaseKey(KeyCode::Space);
        float top = 0;
        bool leftGround = false;
        for (int frame = 0; frame < 30; ++frame) {
            Frames(1);
            top = std::max(top, At().y);
            leftGround = leftGround || !body->IsGrounded();
        }
        if (crouching) {
            EXPECT_LT(top, 0.1f);
            EXPECT_FALSE(leftGround);
            continue;
        }
        EXPECT_TRUE(leftGround);
        EXPECT_GT(top, 1.5f) << "a jump of twelve units a second";
        Frames(180);
        EXPECT_NEAR(At().y, 0, 0.02f) << "back on the floor";
    }
}

TEST_F(UserControl, CrouchingHalvesTheCapsuleAndALowCeilingKeepsItDown) {
    for (bool ceiling : {false, true}) {
        SCOPED_TRACE(ceiling ? "under a ceiling" : "in the open");
        Build(true, true);
        Script().PressKey(KeyCode::C);
        Frames(5);
        EXPECT_TRUE(body->IsCrouching());
        EXPECT_FLOAT_EQ(Capsule().height, 1);
        EXPECT_FLOAT_EQ(Capsule().center.y, 0.5f);
        if (ceiling) {
            GameObject* roof = engine->CreateObject("Roof");
            roof->GetTransform().SetPosition(At() + Vec3(0, 1.6f, 0));
            roof->AddComponent<BoxCollider>()->size = Vec3(3, 0.2f, 3);
        }
        Script().ReleaseKey(KeyCode::C);
        Frames(5);
        EXPECT_EQ(body->IsCrouching(), ceiling);
        EXPECT_FLOAT_EQ(Capsule().height, ceiling ? 1 : 2);
        EXPECT_EQ(walker->GetComponent<Animator>()->GetBool("Crouch"), ceiling);
    }
}

// A body that stands still looks at its floor and its headroom only every few frames: what
// changes around it still reaches it within those frames.
TEST_F(UserControl, AStillBodyNoticesALowCeilingAndALostFloorWithinAFewFrames) {
    Build(true, true);
    ASSERT_FALSE(body->IsCrouching());
    GameObject* roof = engine->CreateObject("Roof");
    roof->GetTransform().SetPosition(At() + Vec3(0, 1.6f, 0));
    roof->AddComponent<BoxCollider>()->size = Vec3(3, 0.2f, 3);
    Frames(12);  // eight moves: the body moves on physics steps, 50 a second
    EXPECT_TRUE(body->IsCrouching()) << "pushed under a ceiling lower than the body";

    Build(true, true);
    ASSERT_TRUE(body->IsGrounded());
    walker->GetComponent<Rigidbody>()->SetKinematic(true);  // held where it stands
    walker->GetTransform().SetPosition(At() + Vec3(0, 3, 0));
    Frames(12);  // eight moves: the body moves on physics steps, 50 a second
    EXPECT_FALSE(body->IsGrounded()) << "its floor is gone";
}

// Open for the body's owner: a body at rest on the floor reads as airborne (its probe, as long as
// the default, ends exactly on the floor and a hit at the very end of a ray is not reported), and
// once it has landed from a jump its probe shrinks to 0.01 for good (the resting body's vertical
// speed is exactly 0, which counts as rising). Grounded decides root motion, crouch and jump.
TEST_F(UserControl, ABodyAtRestOnTheFloorIsGroundedWithTheDefaultProbeAndAfterALanding) {
    Build(true, true);
    EXPECT_TRUE(body->IsGrounded()) << "standing";
    Build(true, true);
    Script().PressKey(KeyCode::Space);
    Frames(1);
    Script().ReleaseKey(KeyCode::Space);
    Frames(240);
    EXPECT_NEAR(At().y, 0, 0.02f);
    EXPECT_TRUE(body->IsGrounded()) << "landed";
}

}  // namespace
}  // namespace bb::test
