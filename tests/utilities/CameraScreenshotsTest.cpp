// The screenshot key: a Screenshots folder on the desktop, files named by the view size, never
// overwriting an earlier one.
#include <cstdlib>
#include <filesystem>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/RenderTestSupport.h"
#include "support/TempDir.h"
#include "utilities/CameraScreenshots.h"

namespace bb::test {
namespace fs = std::filesystem;

class CameraScreenshotsTest : public RenderTest {
  protected:
    void SetUp() override {
        desktop = scratch.Path() / "Desktop";
        ::setenv("XDG_DESKTOP_DIR", desktop.string().c_str(), 1);
        RenderTest::SetUp();
    }
    void TearDown() override {
        RenderTest::TearDown();
        ::unsetenv("XDG_DESKTOP_DIR");
    }
    glm::ivec2 WindowSize() const override { return {320, 240}; }
    TempDir scratch{"desktop"};
    fs::path desktop;
};

TEST_F(CameraScreenshotsTest, ThreePressesGiveThreeFilesAndTheFolderIsMadeAtStart) {
    if (!engine)
        GTEST_SKIP();
    Build(kYardScene);
    Screen::SetSize(320, 240);  // the window loop keeps this at the window's pixel size
    engine->CreateObject("Shots")->AddComponent<CameraScreenshots>();
    EXPECT_FALSE(fs::exists(desktop / "Screenshots"));
    Input::RunFrame(*engine, 1.0 / 60);
    EXPECT_TRUE(fs::is_directory(desktop / "Screenshots"));  // made before the first frame

    auto& script = ScriptedInput::Of(*engine);
    for (int i = 0; i < 3; ++i) {
        script.PressKey(KeyCode::U);
        Input::RunFrame(*engine, 1.0 / 60);
        script.ReleaseKey(KeyCode::U);
        Input::RunFrame(*engine, 1.0 / 60);
    }
    fs::path dir = desktop / "Screenshots";
    EXPECT_TRUE(fs::exists(dir / "320x240.png"));
    EXPECT_TRUE(fs::exists(dir / "320x240_1.png"));
    EXPECT_TRUE(fs::exists(dir / "320x240_1_1.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
    EXPECT_GT(fs::file_size(dir / "320x240_1.png"), 1000u);  // a real picture, not an empty file
}

}  // namespace bb::test
