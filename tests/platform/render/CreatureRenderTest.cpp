// The shipped creature models stand in the arena and show where they stand.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "BuildPaths.h"
#include "platform/core/Assets.h"
#include "platform/input/Input.h"
#include "platform/render/BlockMap.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {
namespace {

// Renders the creature prefabs in a small arena and checks that each changes the picture where its
// head should be. Setup builds the map, a light and the main camera; the test takes one frame
// without creatures and one with them. Head positions go through the camera to pixels, and the two
// frames are compared there.
class CreatureRenderTest : public RenderTest {
  protected:
    glm::ivec2 WindowSize() const override { return {960, 540}; }

    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base setup only returns from that function, so it has to be checked again
        // before the engine is used.
        if (IsSkipped())
            return;
        Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
        std::ifstream in(RenderFixtures() + "/maps/arena.map");
        std::stringstream text;
        text << in.rdbuf();
        GameObject* map = engine->CreateObject("Arena");
        map->AddComponent<BlockMap>()->LoadText(text.str(), "arena.map");
        GameObject* sun = engine->CreateObject("Sun");
        sun->GetTransform().SetEulerAngles(Vec3(55, -35, 0));
        sun->AddComponent<Light>();
        GameObject* cam = engine->CreateObject("Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetPosition(Vec3(28, 6.4f, 9));
        cam->GetTransform().SetEulerAngles(Vec3(12, 0, 0));
        camera = cam->AddComponent<Camera>();
        // Pixel positions from the camera match the captured image only if Screen has the window's
        // size.
        Screen::SetSize(WindowSize().x, WindowSize().y);
    }

    Camera* camera = nullptr;
};

TEST_F(CreatureRenderTest, EachCreatureShowsAtItsPlace) {
    Image empty = Frame();
    const char* kinds[] = {"ZombieModel", "CreeperModel", "SkeletonModel", "PillagerModel",
                           "EndermanModel"};
    std::vector<Vec3> heads;
    for (int i = 0; i < 5; ++i) {
        GameObject* prefab = engine->Loader().Prefab(kinds[i]);
        // x runs from 23 to 33 in steps of 2.5, centred on the camera's x of 28.
        Vec3 at(23.0f + float(i) * 2.5f, 4, 16.5f);
        GameObject* c =
            engine->Instantiate(*prefab, at, Math::Euler(0, 180 + float(i - 2) * 12, 0));
        // Aims a quarter unit above the head's origin.
        heads.push_back(c->GetTransform().Find("Head")->Position() + Vec3(0, 0.25f, 0));
    }
    Image img = Frame();
    Keep(img, "creatures");
    for (int i = 0; i < 5; ++i) {
        Vec3 s = camera->WorldToScreenPoint(heads[size_t(i)]);
        // Screen y counts up from the bottom but image rows count down from the top: in a 540-row
        // image, y 0 is row 539.
        int x = int(s.x), y = img.height - 1 - int(s.y);
        ASSERT_TRUE(x >= 0 && y >= 0 && x < img.width && y < img.height) << kinds[i];
        EXPECT_GT(ColorGap(img.At(x, y), empty.At(x, y)), 20) << kinds[i] << " is not drawn";
    }
}

}  // namespace
}  // namespace bb::test
