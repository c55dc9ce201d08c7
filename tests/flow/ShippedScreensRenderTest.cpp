// The shipped menu and first level, rendered offscreen by the real executable: checks what a
// broken renderer or broken scene data would get wrong.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>

#include "support/BlockbowRun.h"

namespace bb {
namespace {
namespace fs = std::filesystem;
using test::BlockbowRun;

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    // (x, y) from the top-left corner, as the PNG stores it.
    std::array<int, 3> At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * w + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// frames 0: no frame limit, the run ends when `script` (an input script's text) quits.
std::optional<Image> RenderShipped(const std::string& scene, int frames, std::string& log,
                                   const std::string& script = "") {
    BlockbowRun run("shot");
    const fs::path png = run.Dir() / "shot.png";
    std::string extra;
    if (frames > 0)
        extra += " --frames " + std::to_string(frames);
    if (!script.empty()) {
        std::ofstream(run.Dir() / "play.input") << script;
        extra += " --input '" + (run.Dir() / "play.input").string() + "'";
    }
    const test::RunResult result = run.Run("--offscreen --scene '" + scene + "'" + extra +
                                           " --seed 1 --screenshot '" + png.string() + "'");
    log = result.output;
    std::optional<Image> out;
    if (result.code == 0) {
        int n = 0;
        Image img;
        unsigned char* data = stbi_load(png.string().c_str(), &img.w, &img.h, &n, 3);
        if (data) {
            img.rgb.assign(data, data + static_cast<size_t>(img.w) * img.h * 3);
            stbi_image_free(data);
            out = img;
        }
    }
    return out;
}

bool NoDisplayPossible(const std::string& log) {
    return log.find("no display") != std::string::npos ||
           (log.find("GL") != std::string::npos && log.find("context") != std::string::npos);
}
}  // namespace

TEST(ShippedScreens, MenuShowsItsTitleAndGreenPlayButton) {
    std::string log;
    auto img = RenderShipped("Menu", 20, log);
    if (!img && NoDisplayPossible(log))
        GTEST_SKIP() << log;
    ASSERT_TRUE(img) << log;
    ASSERT_EQ(img->w, 1280);
    ASSERT_EQ(img->h, 720);
    auto play = img->At(520, 310);  // inside the PLAY button, away from its label
    EXPECT_GT(play[1], play[0] + 30) << "PLAY button is not green";
    EXPECT_GT(play[1], play[2] + 30);
    auto title = img->At(300, 130);  // the thick left stroke of the title's B
    EXPECT_GT(title[0] + title[1] + title[2], 600) << "title is not drawn";
    auto sky = img->At(60, 20);  // above the title banner: the sky of the block-world backdrop
    EXPECT_GT(sky[2], sky[0] + 40) << "no backdrop sky";
    auto banner = img->At(150, 120);  // the dark banner behind the title
    EXPECT_LT(banner[0] + banner[1] + banner[2], sky[0] + sky[1] + sky[2]);
}

TEST(ShippedScreens, FirstLevelShowsSkyCoverWallAndGrass) {
    std::string log;
    auto img = RenderShipped("GameScene 1", 60, log);
    if (!img && NoDisplayPossible(log))
        GTEST_SKIP() << log;
    ASSERT_TRUE(img) << log;
    auto sky = img->At(640, 250);
    EXPECT_GT(sky[2], sky[0] + 40) << "the sky is not blue";
    auto wall = img->At(260, 330);  // the cobblestone cover the map puts left of the player
    EXPECT_LT(std::abs(wall[0] - wall[2]), 40) << "cover wall is not grey stone";
    EXPECT_LT(wall[0], 170);
    auto grass = img->At(800, 650);
    EXPECT_GT(grass[1], grass[0] + 20) << "the ground is not grass";
    EXPECT_GT(grass[1], grass[2] + 20);
    auto aim = img->At(1060, 640);  // the aim button's panel, bottom right
    EXPECT_GT(aim[0] + aim[1] + aim[2], grass[0] + grass[1] + grass[2]) << "no aim button";
}

TEST(ShippedScreens, RunThatQuitsStillWritesItsScreenshot) {
    std::string log;
    auto img = RenderShipped("Menu", 0, log, "at 30 quit\n");
    if (!img && NoDisplayPossible(log))
        GTEST_SKIP() << log;
    ASSERT_TRUE(img) << log;
    auto play = img->At(520, 310);  // the green PLAY button: a drawn frame, not an empty one
    EXPECT_GT(play[1], play[0] + 40) << log;
}

}  // namespace bb
