// A shipped zombie walking on its agent: it goes round a wall to its goal, facing where it goes,
// with its walk animation keeping pace.
#include <gtest/gtest.h>

#include <memory>

#include "BuildPaths.h"
#include "enemies/AICharacterControl.h"
#include "enemies/ThirdPersonCharacter.h"
#include "platform/anim/Animator.h"
#include "platform/core/Assets.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/Prefs.h"

namespace bb::test {
namespace {

// The goal lies straight behind a wall, and the zombie starts facing away from both.
const char* kYard = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]},
  {"name": "Wall", "position": [0, 1, 0],
   "components": [{"type": "BoxCollider", "fields": {"size": [8, 2, 1]}}]},
  {"name": "Nav", "components": [{"type": "NavMeshSurface"}]},
  {"name": "Goal", "position": [0, 0, 6]},
  {"prefab": "Zombie", "name": "Walker", "position": [0, 0, -6], "rotation": [0, 180, 0],
   "overrides": [{"component": "AICharacterControl", "fields": {"target": "Goal"}}]}]})";

float FlatAngle(const Vec3& a, const Vec3& b) {
    return Math::Angle(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z));
}

class CreatureWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
        store = PrefsStore::OpenInMemory();
        Prefs::Install(store.get());
        engine = std::make_unique<Engine>();
        engine->AddToScene(engine->Loader().BuildFromText(kYard, "yard.json"));
        ASSERT_TRUE(engine->FatalError().empty()) << engine->FatalError();
        walker = GameObject::Find("Walker");
        goal = GameObject::Find("Goal")->GetTransform().Position();
    }
    void TearDown() override {
        engine.reset();
        Prefs::Install(nullptr);
    }

    std::unique_ptr<PrefsStore> store;
    std::unique_ptr<Engine> engine;
    GameObject* walker = nullptr;
    Vec3 goal{0};
};

TEST_F(CreatureWalk, ItWalksRoundTheWallToItsGoalFacingAlongThePath) {
    auto* agent = walker->GetComponent<NavMeshAgent>();
    auto* animator = walker->GetComponent<Animator>();
    const Transform& t = walker->GetTransform();
    float worstFacing = 0;     // on the way, once it has turned from its start
    float slowestPace = 1e9f;  // the animation's forward amount against the agent's speed
    bool arrived = false;
    for (int frame = 0; frame < 60 * 30 && !arrived; ++frame) {
        engine->RunOneFrame(1.0 / 60);
        const Vec3 at = t.Position();
        // The wall is 8 by 1; the zombie is 0.4 round.
        const Vec2 out(std::max(std::abs(at.x) - 4, 0.0f), std::max(std::abs(at.z) - 0.5f, 0.0f));
        ASSERT_GT(glm::length(out), 0.3f)
            << "into the wall at frame " << frame << ": " << at.x << ", " << at.z;
        const Vec3 v = agent->Velocity();
        const float speed = glm::length(Vec2(v.x, v.z));
        if (frame > 90 && speed > 0.9f * agent->speed) {
            worstFacing = std::max(worstFacing, FlatAngle(t.Forward(), v));
            slowestPace = std::min(slowestPace, animator->GetFloat("Forward") / speed);
        }
        arrived = glm::length(Vec2(at.x - goal.x, at.z - goal.z)) < 0.3f;
    }
    ASSERT_TRUE(arrived) << "it stopped at " << t.Position().x << ", " << t.Position().z;
    EXPECT_LT(worstFacing, 45.0f) << "it turns with the path, round the wall's end too";
    EXPECT_GT(slowestPace, 0.8f) << "the walk keeps up with the agent";
    // Arrived, it comes to rest and its legs stop.
    for (int frame = 0; frame < 60; ++frame)
        engine->RunOneFrame(1.0 / 60);
    EXPECT_LT(animator->GetFloat("Forward"), 0.1f);
    EXPECT_LT(FlatAngle(t.Forward(), Vec3(0, 0, 1)), 60.0f) << "facing on from its last leg";
}

}  // namespace
}  // namespace bb::test
