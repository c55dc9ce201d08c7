// Small levels built around the shipped cover wall, for whole plays of the bot.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "BuildPaths.h"
#include "bot/AutoPlay.h"
#include "flow/FlowTestSupport.h"
#include "flow/SceneVocabulary.h"
#include "platform/core/Assets.h"
#include "support/TempDir.h"

namespace bb::test {

namespace fs = std::filesystem;
using nlohmann::json;

inline json Box(const std::string& name, Vec3 at, Vec3 size, bool trigger = false,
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

/// A creature from its template, standing at `at` facing `heading` degrees.
inline json Creature(const std::string& prefab, const std::string& name, Vec3 at, float heading,
                     json overrides = json::array()) {
    return {{"prefab", prefab},
            {"name", name},
            {"position", {at.x, at.y, at.z}},
            {"rotation", {0, heading, 0}},
            {"overrides", overrides}};
}

inline json Pillager(const std::string& name, Vec3 at, float heading,
                     json overrides = json::array()) {
    return Creature("Pillager", name, at, heading, std::move(overrides));
}

/// The player behind the shipped levels' cover wall, on flat ground, with the given extra cover,
/// creatures and patrol points.
inline json Level(json cover, json creatures, json patrol = json::array()) {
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
class BotLevel : public FlowTest {
  protected:
    void Install(const json& level) {
        root = scratch.Path();
        // A second play in one test starts from an empty root again.
        for (const auto& entry : fs::directory_iterator(root))
            fs::remove_all(entry.path());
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

    /// Plays the level once with `plan`; `watch` runs after every frame of the play.
    AutoPlayResult Play(const json& level, AutoPlayPlan plan = {},
                        const std::function<void()>& watch = {}) {
        Install(level);
        report = std::make_shared<AutoPlayReport>();
        auto* bot = static_cast<AutoPlay*>(engine->AddSystem(
            std::make_unique<AutoPlay>(std::vector<int>{1}, report, std::move(plan))));
        bot->LevelCap = 60;
        EXPECT_TRUE(engine->LoadSceneNow(Scenes::FirstLevel)) << engine->FatalError();
        for (int frame = 0; frame < 70 * 60 && !engine->QuitRequested(); ++frame) {
            Input::RunFrame(*engine, 1.0 / 60);
            if (watch && report->levels.empty())
                watch();
        }
        EXPECT_TRUE(engine->FatalError().empty()) << engine->FatalError();
        EXPECT_TRUE(report->finished);
        return report->levels.empty() ? AutoPlayResult{} : report->levels[0];
    }

    TempDir scratch{"bot-level"};
    fs::path root;
    std::shared_ptr<AutoPlayReport> report = std::make_shared<AutoPlayReport>();
};

}  // namespace bb::test
