// The shipped build list keeps the order the level flow relies on.
#include <gtest/gtest.h>

#include "BuildPaths.h"
#include "flow/SceneVocabulary.h"
#include "platform/core/Assets.h"
#include "platform/scene/SceneLoader.h"

namespace bb {

// Reads the scene list from build.json and checks that it opens with a scene that is no level,
// holds the menu and both day episodes, and ends in an unbroken run of levels.
TEST(BuildList, LevelsAreConsecutiveInNumberOrderAndNothingFollowsTheLast) {
    Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
    Json doc = ReadJsonAsset("build.json");
    std::vector<std::string> scenes = doc["scenes"].get<std::vector<std::string>>();
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_EQ(Scenes::LevelNumber(scenes.front()), -1);  // the first-launch scene opens the game
    auto has = [&](const char* n) {
        return std::find(scenes.begin(), scenes.end(), n) != scenes.end();
    };
    EXPECT_TRUE(has(Scenes::Menu));
    EXPECT_TRUE(has(Scenes::DayEpisode1));
    EXPECT_TRUE(has(Scenes::DayEpisode2));
    size_t first = 0;
    while (first < scenes.size() && Scenes::LevelNumber(scenes[first]) <= 0)
        ++first;
    ASSERT_LT(first, scenes.size());
    // Position decides the expected number: if first is 4, entry 4 must be level 1 and entry 5
    // level 2, so a gap, a swap or a trailing menu fails.
    for (size_t i = first; i < scenes.size(); ++i) {
        EXPECT_EQ(Scenes::LevelNumber(scenes[i]), static_cast<int>(i - first + 1)) << scenes[i];
    }
}

}  // namespace bb
