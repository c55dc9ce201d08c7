// The engine/game seam stays real: game code never includes a library header, and the engine
// never includes the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include "BuildPaths.h"

namespace bb {
namespace {
namespace fs = std::filesystem;

// Scans the source tree line by line for includes that cross the seam between engine and game.
// SourceRoot derives the tree from the fixtures path, Offenders collects matching lines from the
// named folders, and a test passes when that list is empty.
fs::path SourceRoot() {
    return fs::path(BLOCKBOW_TEST_FIXTURES).parent_path().parent_path() / "src";
}

std::vector<std::string> Offenders(const std::vector<std::string>& folders, const std::regex& bad) {
    std::vector<std::string> out;
    for (const std::string& folder : folders) {
        fs::path dir = SourceRoot() / folder;
        // A missing folder yields no hits, so renaming a source folder means renaming it in the
        // lists below.
        if (!fs::exists(dir))
            continue;
        for (auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path());
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                // The search matches anywhere in the line, so a commented-out include counts too.
                if (std::regex_search(line, bad)) {
                    out.push_back(entry.path().string() + ":" + std::to_string(number) + ": " +
                                  line);
                }
            }
        }
    }
    return out;
}
}  // namespace

TEST(Layering, GameFoldersIncludeNoLibraryHeaders) {
    // Names match by prefix: SDL also catches SDL2/SDL.h.
    std::regex bad(
        R"(#\s*include\s*[<"](bt\w*|Bullet\w*|LinearMath/|BulletCollision/|BulletDynamics/|Recast|Detour|SDL|GL/|GLES|epoxy/|sqlite3))");
    auto hits = Offenders(
        {"flow", "bot", "archery", "enemies", "economy", "ads", "audio", "utilities"}, bad);
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(hits.empty()) << hits.front();
}

TEST(Layering, EngineNeverIncludesTheGame) {
    std::regex bad(R"(#\s*include\s*"(flow|bot|archery|enemies|economy|ads|audio|utilities)/)");
    auto hits = Offenders({"platform"}, bad);
    EXPECT_TRUE(hits.empty()) << hits.front();
}

}  // namespace bb
