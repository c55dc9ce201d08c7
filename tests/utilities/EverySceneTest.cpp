// Every scene of the build carries the screenshot key and the music object, so U and the music
// work wherever the game is started.
#include "flow/FlowTestSupport.h"
#include "utilities/CameraScreenshots.h"

namespace bb::test {

class EveryShippedScene : public FlowTest {};

TEST_F(EveryShippedScene, HasTheScreenshotKeyAndLeavesOneMusicObject) {
    ASSERT_FALSE(engine->BuildList().empty());
    for (const std::string& scene : engine->BuildList()) {
        Open(scene);
        Frames(2);
        int keys = 0;
        for (const auto& object : engine->Objects()) {
            if (object->Set() != ObjectSet::Scene || !object->ActiveInHierarchy())
                continue;
            for (CameraScreenshots* key : object->GetComponents<CameraScreenshots>())
                keys += key->Enabled() ? 1 : 0;
        }
        EXPECT_EQ(keys, 1) << scene;
        const auto music = GameObject::FindGameObjectsWithTag("MusicManager");
        ASSERT_EQ(music.size(), 1u) << scene;
        EXPECT_EQ(music.front()->Set(), ObjectSet::Persistent) << scene;
    }
}

}  // namespace bb::test
