// Level numbers from scene names.
#include <gtest/gtest.h>

#include "flow/SceneVocabulary.h"

namespace bb {

// Checks how a scene name becomes a level number, and that the way back builds the same form. A
// positive result is a level, 0 is a level name without a usable number, and -1 is some other
// scene.
TEST(SceneVocabulary, LevelNumberFromSceneName) {
    struct Case {
        const char* name;
        int number;
    };
    // The prefix includes the space: "GameScene1" lacks it and gives -1, while "GameScene 3a" has
    // it but no pure number and gives 0. The eleven-digit number does not fit an int.
    for (const Case& c : std::initializer_list<Case>{{"GameScene 1", 1},
                                                     {"GameScene 12", 12},
                                                     {"GameScene 007", 7},
                                                     {"GameScene abc", 0},
                                                     {"GameScene 3a", 0},
                                                     {"GameScene ", 0},
                                                     {"GameScene -2", 0},
                                                     {"GameScene 99999999999", 0},
                                                     {"GameScene", -1},
                                                     {"GameScene1", -1},
                                                     {"Menu", -1},
                                                     {"gamescene 4", -1}}) {
        EXPECT_EQ(Scenes::LevelNumber(c.name), c.number) << c.name;
    }
    EXPECT_EQ(Scenes::LevelScene(12), "GameScene 12");
}

}  // namespace bb
