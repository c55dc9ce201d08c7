// The playing bot on small levels built around cover: what it can see decides what it shoots.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "BuildPaths.h"
#include "bot/AutoPlay.h"
#include "flow/FlowTestSupport.h"
#include "flow/SceneVocabulary.h"
#include "platform/core/Assets.h"

namespace bb::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json Box(const std::string& name, Vec3 at, Vec3 size, bool trigger = false,
         const std::string& tag = "") {
    json fields = {{"size", {size.x, size.y, size.z}}};
    if (trigger)
        fields["isTrigger"] = true;
    json box = {{"name", name},
                {"position", {at.x, at.y, at.z}},
                {"components", {{{"type", "BoxCollider"}, {"fields", fields}}}}};
    if (!tag.empty())
        box["tag"] = tag;
    return box;
}

json Pillager(const std::string& name, Vec3 at, float heading, json overrides = json::array()) {
    return {{"prefab", "Pillager"},
            {"name", name},
            {"position", {at.x, at.y, at.z}},
            {"rotation", {0, heading, 0}},
            {"overrides", overrides}};
}

/// The player behind the shipped levels' cover wall, on flat ground, with the given extra cover,
/// creatures and patrol points.
json Level(json cover, json creatures, json patrol = json::array()) {
    cover.push_back(Box("Ground", {0, -1, 16}, {40, 2, 48}));
    cover.push_back(Box("CoverWall", {-0.5f, 1.5f, 1.5f}, {3, 3, 1}));
    return {{"objects",
             {{{"prefab", "LevelManager"}, {"name", "GameManager"}},
              {{"name", "AdsController"}, {"components", {{{"type", "AdsController"}}}}},
              {{"name", "Colliders"}, {"children", cover}},
              {{"prefab", "PlayerRig"},
               {"name", "PlayerRoot"},
               {"overrides",
                {{{"path", "CameraRig/Pivot/Main Camera/BowRoot/FPBow"},
                  {"component", "ShootActivator"},
                  {"fields",
                   {{"AimPoint", "GameManager/Controls/Aim/AimPoint"},
                    {"AimCircle", "GameManager/Controls/Aim/AimCircle"}}}}}}},
              {{"name", "Navigation"}, {"components", {{{"type", "NavMeshSurface"}}}}},
              {{"name", "Patrol"}, {"children", patrol}},
              {{"name", "Creatures"}, {"children", creatures}}}}};
}

/// An asset root of the shipped templates, animations and sounds with one level of our own as
/// the first level.
class AutoPlaySight : public FlowTest {
  protected:
    void TearDown() override {
        FlowTest::TearDown();
        if (!root.empty())
            fs::remove_all(root);
    }

    void Install(const json& level) {
        root = fs::temp_directory_path() /
               ("bb-autoplay-sight-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        const fs::path shipped = BLOCKBOW_SOURCE_ASSETS;
        for (const char* folder : {"prefabs", "anim", "sounds", "maps"})
            fs::create_directory_symlink(shipped / folder, root / folder);
        std::ofstream(root / "build.json") << json{{"scenes", {Scenes::FirstLevel}}}.dump();
        std::ofstream(root / "scenes" / (std::string(Scenes::FirstLevel) + ".json"))
            << level.dump(2);
        Assets::SetRoot(root);
        engine->LoadBuildList();
        ASSERT_TRUE(engine->FatalError().empty()) << engine->FatalError();
    }

    AutoPlayResult Play(const json& level) {
        Install(level);
        auto* bot = static_cast<AutoPlay*>(
            engine->AddSystem(std::make_unique<AutoPlay>(std::vector<int>{1}, report)));
        bot->LevelCap = 60;
        EXPECT_TRUE(engine->LoadSceneNow(Scenes::FirstLevel)) << engine->FatalError();
        for (int frame = 0; frame < 70 * 60 && !engine->QuitRequested(); ++frame)
            Input::RunFrame(*engine, 1.0 / 60);
        EXPECT_TRUE(engine->FatalError().empty()) << engine->FatalError();
        EXPECT_TRUE(report->finished);
        return report->levels.empty() ? AutoPlayResult{} : report->levels[0];
    }

    fs::path root;
    std::shared_ptr<AutoPlayReport> report = std::make_shared<AutoPlayReport>();
};

TEST_F(AutoPlaySight, ACreatureHiddenOnlyFromTheLastAimsHeadingIsStillShot) {
    // After the right one falls, the left one is behind the wall's corner as seen from the eye
    // turned right, and in clear sight once the view turns left: the eye swings with the view.
    const AutoPlayResult r = Play(Level(
        json::array(),
        json::array({Pillager("Right", {5, 0, 16}, 185), Pillager("Left", {-8, 0, 18}, 160)})));
    EXPECT_TRUE(r.won) << r.Line();
    EXPECT_EQ(r.pillagers, 2) << r.Line();
}

TEST_F(AutoPlaySight, ACreatureWhoseHeadAndBodyAreCoveredIsShotInTheLegs) {
    // A rail across the line of sight leaves only the legs open; one hit anywhere kills.
    const json weak = {{{"component", "ThirdPersonCharacter"}, {"fields", {{"HP", 10}}}}};
    const AutoPlayResult r =
        Play(Level(json::array({Box("Rail", {2, 2.0f, 15}, {6, 2.2f, 0.4f})}),
                   json::array({Pillager("Behind rail", {2, 0, 16}, 180, weak)})));
    EXPECT_TRUE(r.won) << r.Line();
    EXPECT_EQ(r.pillagers, 1) << r.Line();
}

TEST_F(AutoPlaySight, TheBotWaitsInCoverUntilACreatureWalksOutFromBehindAWall) {
    const json ring = {
        {{"component", "AICharacterControl"},
         {"fields", {{"Waypoints", {"Patrol/Open"}}, {"WaitTimeMin", 3}, {"WaitTimeMax", 3}}}}};
    const AutoPlayResult r =
        Play(Level(json::array({Box("Hedge", {-7, 1.5f, 15}, {6, 3, 1})}),
                   json::array({Pillager("Walker", {-7, 0, 17}, 90, ring)}),
                   json::array({Box("Open", {3, 1, 17}, {1, 2, 1}, true, Tags::Waypoint)})));
    EXPECT_TRUE(r.won) << r.Line();
    EXPECT_EQ(r.pillagers, 1) << r.Line();
    EXPECT_GT(r.seconds, 3) << "it was shot before it left the hedge: " << r.Line();
}

}  // namespace
}  // namespace bb::test
