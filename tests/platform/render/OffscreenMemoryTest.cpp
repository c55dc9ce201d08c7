// A long offscreen run of a shipped level keeps its memory: the driver's queued work is retired
// every frame instead of piling up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/BlockbowRun.h"

extern char** environ;

namespace bb {
namespace {

struct Spawned {
    int code = -1;
    long peakKb = 0;  // the child's largest resident set
};

// Runs the executable directly (no shell in between, whose own size would be measured).
Spawned RunAndMeasure(const std::vector<std::string>& args, const std::string& log) {
    std::vector<char*> argv;
    std::string exe = BLOCKBOW_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    Spawned out;
    if (posix_spawn(&pid, exe.c_str(), &files, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            out.peakKb = usage.ru_maxrss;
        }
    }
    posix_spawn_file_actions_destroy(&files);
    return out;
}

TEST(OffscreenMemory, TwelveHundredFramesOfALevelStayUnder200MB) {
#ifdef BLOCKBOW_SANITIZED
    GTEST_SKIP() << "a sanitizer build's shadow memory is no measure of the game's";
#endif
    test::BlockbowRun run("offscreen-memory");
    // A small picture keeps the run short; the growth came per frame, whatever its size.
    std::filesystem::create_directories(run.Dir() / "config");
    std::ofstream(run.Dir() / "config" / "settings.json")
        << R"({"window": {"width": 320, "height": 240}})";
    const std::string log = (run.Dir() / "out.txt").string();
    Spawned result = RunAndMeasure(
        {"--offscreen", "--scene", "GameScene 1", "--frames", "1200", "--seed", "1", "--data-dir",
         (run.Dir() / "data").string(), "--config-dir", (run.Dir() / "config").string()},
        log);
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (result.code != 0 && text.find("no display") != std::string::npos)
        GTEST_SKIP() << text;
    ASSERT_EQ(result.code, 0) << text;
    EXPECT_LT(result.peakKb, 200 * 1024)
        << "peak resident memory " << result.peakKb / 1024 << " MB over 1200 offscreen frames";
}

}  // namespace
}  // namespace bb
