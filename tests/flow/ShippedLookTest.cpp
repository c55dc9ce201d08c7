// The menu and the first levels look as they did when their reference pictures were taken: the
// renderer's speed work must not show. A scene changed on purpose gets new references with
// BLOCKBOW_UPDATE_LOOK=1 (the run writes them under tests/fixtures/look/ and passes).
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/BlockbowRun.h"

namespace bb {
namespace {
namespace fs = std::filesystem;

// Plays a scene offscreen in the real executable with a fixed window size, seed and frame count,
// then compares its screenshot pixel by pixel with a stored PNG. The parameter list at the end
// pairs scenes with picture names, and one test body serves them. It runs the game, then either
// stores the shot as the new reference or decodes both pictures and counts the pixels that differ.
// Two limits decide together: a pixel counts only past the channel tolerance, and the test fails
// only when too large a share of pixels counts.
constexpr int kFrames = 60;     // past the first frame's mesh builds, creatures in their places
// A gap of exactly 12 still passes; 13 makes the pixel count as loose.
constexpr int kTolerance = 12;  // per channel, out of 255
// At 640 x 360 there are 230400 pixels, so 691 loose ones pass and 692 fail.
constexpr double kLooseShare = 0.003;  // pixels allowed past it (edges of far, fogged faces)

// Pixels are packed row by row, three bytes each, so rgb holds w * h * 3 values.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
};

bool LoadPng(const fs::path& file, Picture& out) {
    int n = 0;
    // The last argument forces three channels whatever the file holds; n receives the file's own
    // count and plays no part.
    unsigned char* data = stbi_load(file.string().c_str(), &out.w, &out.h, &n, 3);
    if (!data)
        return false;
    out.rgb.assign(data, data + static_cast<size_t>(out.w) * out.h * 3);
    stbi_image_free(data);
    return true;
}

// The scene goes on the command line; the file, without extension, names the run, the reference
// picture and the test case.
struct Look {
    const char* scene;
    const char* file;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside Look. Failure messages
// then show the scene name instead of raw bytes.
void PrintTo(const Look& look, std::ostream* out) {
    *out << look.scene;
}

class ShippedLook : public ::testing::TestWithParam<Look> {};

TEST_P(ShippedLook, MatchesItsReferencePicture) {
    const Look& look = GetParam();
    test::BlockbowRun run(std::string("look-") + look.file);
    fs::create_directories(run.Dir() / "config");
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // the game starts.
    std::ofstream(run.Dir() / "config" / "settings.json")
        << R"({"window": {"width": 640, "height": 360}})";
    const fs::path shot = run.Dir() / "shot.png";
    // The quotes keep a scene name with a space, such as GameScene 1, one argument.
    const test::RunResult result =
        run.Run("--offscreen --scene '" + std::string(look.scene) + "' --frames " +
                std::to_string(kFrames) + " --seed 1 --screenshot '" + shot.string() + "'");
    // Only a failed run that also reports no display is skipped; other failures reach the
    // assertion below.
    if (result.code != 0 && result.output.find("no display") != std::string::npos)
        GTEST_SKIP() << result.output;
    ASSERT_EQ(result.code, 0) << result.output;
    const fs::path reference =
        fs::path(BLOCKBOW_TEST_FIXTURES) / "look" / (std::string(look.file) + ".png");
    // Any non-empty value turns updating on, even 0.
    if (const char* update = std::getenv("BLOCKBOW_UPDATE_LOOK"); update && *update) {
        fs::create_directories(reference.parent_path());
        fs::copy_file(shot, reference, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "wrote " << reference;
    }
    Picture now, then;
    ASSERT_TRUE(LoadPng(shot, now)) << result.output;
    ASSERT_TRUE(LoadPng(reference, then)) << reference << " is missing";
    // The loop below indexes both pictures with the same i, so a size mismatch has to end the test
    // here.
    ASSERT_EQ(now.w, then.w);
    ASSERT_EQ(now.h, then.h);
    size_t loose = 0;
    int worst = 0;
    for (size_t i = 0; i < now.rgb.size(); i += 3) {
        int gap = 0;
        // A pixel's gap is its worst channel: (100, 50, 30) against (105, 70, 30) gives 20 and
        // counts once.
        for (size_t c = 0; c < 3; ++c)
            gap = std::max(gap, std::abs(int(now.rgb[i + c]) - int(then.rgb[i + c])));
        worst = std::max(worst, gap);
        loose += gap > kTolerance ? 1 : 0;
    }
    const double share = double(loose) / (double(now.rgb.size()) / 3);
    EXPECT_LE(share, kLooseShare)
        << look.scene << ": " << loose << " pixels differ by more than " << kTolerance
        << " (the worst by " << worst << ") from " << reference
        << "; if the scene changed on purpose, run the test with BLOCKBOW_UPDATE_LOOK=1";
}

// The case name comes from the file because GoogleTest allows no spaces in it, which rules out the
// scene name.
INSTANTIATE_TEST_SUITE_P(Scenes, ShippedLook,
                         ::testing::Values(Look{"Menu", "Menu"}, Look{"GameScene 1", "Level1"},
                                           Look{"GameScene 2", "Level2"},
                                           Look{"GameScene 3", "Level3"},
                                           Look{"GameScene 4", "Level4"},
                                           Look{"GameScene 5", "Level5"}),
                         [](const auto& info) { return std::string(info.param.file); });

}  // namespace
}  // namespace bb
