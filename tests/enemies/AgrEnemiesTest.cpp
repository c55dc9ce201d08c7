// A level made aggressive from the start: archers at once, creepers and runners after their
// delays, so a player meets the threats one after another.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "enemies/AICharacterControl.h"
#include "enemies/AgrEnemies.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneLoader.h"

namespace bb {
namespace {

// A small field holds one runner, one creeper and one archer, and an AgrEnemies object that turns
// them aggressive on a timer. The parameterised test sets the two delays before the first frame,
// then steps the engine to moments just before and after them. At each moment it compares every
// creature's Agred flag with the elapsed time. Targets are checked too: a waiting runner has none,
// and by the end the runner and the creeper have each picked their own destination.
const char* kField = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
  {"name": "Nav", "components": [{"type": "NavMeshSurface"}]},
  {"name": "Gate", "position": [-15, 0, 15]},
  {"name": "Goal", "tag": "WayToPlayer", "position": [0, 0, -15]},
  {"name": "Runner", "tag": "Enemy", "position": [5, 0, 5],
   "components": [
     {"type": "NavMeshAgent", "fields": {"speed": 2, "radius": 0.4}},
     {"type": "AICharacterControl", "fields": {"Zombie": true, "EscapePoints": ["Gate"]}}]},
  {"name": "Creeper", "tag": "Enemy", "position": [-5, 0, 5],
   "components": [
     {"type": "NavMeshAgent", "fields": {"speed": 2, "radius": 0.4}},
     {"type": "AICharacterControl", "fields": {"Creeper": true}}]},
  {"name": "Archer", "tag": "Enemy", "position": [0, 0, 10],
   "components": [{"type": "AICharacterControl", "fields": {"Skeleton": true}}]},
  {"name": "AgrEnemies", "components": [{"type": "AgrEnemies"}]}]})";

// One row of the table. Both delays are in seconds from the first frame, and the name becomes part
// of the test's name.
struct Delays {
    const char* name;
    float runners;
    float creepers;
};

// GoogleTest finds this function by argument-dependent lookup when it prints a parameter. Without
// it a failure would show the struct as raw bytes.
void PrintTo(const Delays& delays, std::ostream* out) {
    *out << delays.name;
}

class AgrEnemiesTest : public ::testing::TestWithParam<Delays> {
  protected:
    // GoogleTest creates a new fixture for each row, so no aggression or elapsed time carries over
    // from one set of delays to the next.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();

    AICharacterControl& Ai(const char* name) {
        return *GameObject::Find(name)->GetComponent<AICharacterControl>();
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i)
            engine->RunOneFrame(1.0 / 60);
    }
};

TEST_P(AgrEnemiesTest, EachKindTurnsAggressiveAfterItsOwnDelay) {
    const Delays delays = GetParam();
    Random::Seed(3);
    engine->AddToScene(engine->Loader().BuildFromText(kField, "field.json"));
    auto* agr = GameObject::Find("AgrEnemies")->GetComponent<AgrEnemies>();
    // Both values are written before any frame has run, so the countdown never sees the
    // component's defaults.
    agr->RunnersAfter = delays.runners;
    agr->CreepersAfter = delays.creepers;
    const Vec3 runnerStart = Ai("Runner").GetTransform().Position();

    // Just before and just after each delay (a delay of 0 is the first frame).
    float now = 0;
    // With runners at 3 and creepers at 1.5 the moments are 0.05, 1.4, 1.6, 2.9 and 3.1 s.
    for (float t : {0.05f, delays.creepers - 0.1f, delays.creepers + 0.1f, delays.runners - 0.1f,
                    delays.runners + 0.1f}) {
        // Time cannot run backwards, so a moment already passed is dropped. Delays of 0 drop the
        // two at -0.1 and the repeated 0.1. With runners at 1 and creepers at 2.5, the moments 0.9
        // and 1.1 come after 2.6 in the list and are dropped, so that row sees the runner at 0.05,
        // 2.4 and 2.6 s.
        if (t <= now)
            continue;
        Seconds(t - now);
        now = t;
        EXPECT_TRUE(Ai("Archer").Agred) << "at " << now << " s";
        // The moments lie 0.1 s from the delay they belong to, so a frame of rounding cannot
        // change the answer. For a delay of 0 the first moment, 0.05 s, already expects
        // aggression.
        EXPECT_EQ(Ai("Creeper").Agred, now > delays.creepers) << "at " << now << " s";
        EXPECT_EQ(Ai("Runner").Agred, now > delays.runners) << "at " << now << " s";
        if (now < delays.runners) {
            // Waiting runners stand where they are, with no gate to run for yet.
            EXPECT_EQ(Ai("Runner").target.Get(), nullptr);
            EXPECT_LT(glm::length(Ai("Runner").GetTransform().Position() - runnerStart), 0.05f);
        }
    }
    // The last moment reached in each row is past both delays, so both targets are set and can be
    // followed.
    EXPECT_EQ(Ai("Runner").target->Name(), "Gate");
    EXPECT_EQ(Ai("Creeper").target->Name(), "Goal");
}

// The runners' delay comes before the creepers' in each row: {3, 1.5f} lets the creepers go first.
INSTANTIATE_TEST_SUITE_P(Levels, AgrEnemiesTest,
                         ::testing::Values(Delays{"AllAtOnce", 0, 0},
                                           Delays{"CreepersThenRunners", 3, 1.5f},
                                           Delays{"RunnersBeforeCreepers", 1, 2.5f}),
                         [](const ::testing::TestParamInfo<Delays>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace bb
