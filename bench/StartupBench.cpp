// Whole-run figures of the blockbow executable: wall time from spawn to exit and peak memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>
#include "BuildPaths.h"

extern char** environ;

namespace bb {
namespace {

namespace fs = std::filesystem;

// The environment's BLOCKBOW_EXE, else the build's blockbow, else the one beside this benchmark.
fs::path ExecutablePath() {
    if (const char* env = std::getenv("BLOCKBOW_EXE"); env && *env)
        return env;
#ifdef BLOCKBOW_EXE
    return BLOCKBOW_EXE;
#else
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("blockbow") : self.parent_path() / "blockbow";
#endif
}

fs::path FixtureAssets() {
#ifdef BLOCKBOW_BENCH_FIXTURES
    return fs::path(BLOCKBOW_BENCH_FIXTURES) / "exe-assets";
#else
    return fs::path(BLOCKBOW_SOURCE_ASSETS).parent_path() / "tests" / "fixtures" / "exe-assets";
#endif
}

// A fresh data and config folder for one run, so every run starts as a first start does.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = fs::temp_directory_path() / "blockbow-run-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

struct RunResult {
    std::string error;  // empty when the run ended with status 0
    double seconds = 0;
    int64_t maxRssKb = 0;
    int64_t floorKb = 0;  // our own resident size at the spawn; the figure is never below it
};

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line.empty() ? "(nothing on standard error)" : line;
}

// A child's ru_maxrss also counts the peak of the process that spawned it, and the scene
// benchmarks leave that peak well above a small run's. Returning freed heap and resetting the
// peak leaves our current resident size as the floor of the child's figure.
int64_t LowerOwnPeakKb() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    std::ifstream statm("/proc/self/statm");
    int64_t sizePages = 0;
    int64_t residentPages = 0;
    statm >> sizePages >> residentPages;
    return residentPages * (sysconf(_SC_PAGESIZE) / 1024);
}

RunResult RunOnce(const fs::path& exe, int64_t frames) {
    RunResult result;
    ScratchDir dir;
    if (dir.Path().empty()) {
        result.error = "could not make a scratch folder: " + std::string(std::strerror(errno));
        return result;
    }
    const fs::path errFile = dir.Path() / "stderr.txt";
    std::vector<std::string> args = {
        exe.string(), "--headless",           "--scene",      "Small",
        "--frames",   std::to_string(frames), "--assets",     FixtureAssets().string(),
        "--data-dir", dir.Path().string(),    "--config-dir", dir.Path().string()};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    result.floorKb = LowerOwnPeakKb();
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        result.error = "could not start " + exe.string() + ": " + std::strerror(rc);
        return result;
    }
    int status = 0;
    rusage usage{};
    pid_t waited = 0;
    do {
        waited = wait4(pid, &status, 0, &usage);
    } while (waited < 0 && errno == EINTR);
    const auto end = std::chrono::steady_clock::now();
    if (waited != pid) {
        result.error = "lost the child process: " + std::string(std::strerror(errno));
        return result;
    }
    result.seconds = std::chrono::duration<double>(end - start).count();
    result.maxRssKb = usage.ru_maxrss;  // kilobytes on Linux
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.error = exe.string() + " ended with status " +
                       std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ": " +
                       FirstLine(errFile);
    }
    return result;
}

// The run's time is the benchmark time (mean over runs); the counters add the slowest run, the
// largest peak resident set and the floor under it (when the two are close, the peak is only an
// upper bound). Targets: under 0.3 s and under 100 MB for --frames 1.
void BM_HeadlessRun(benchmark::State& state) {
    const fs::path exe = ExecutablePath();
    if (access(exe.c_str(), X_OK) != 0) {
        state.SkipWithError(
            ("no blockbow executable at " + exe.string() + "; set BLOCKBOW_EXE").c_str());
        return;
    }
    double slowest = 0;
    int64_t peakKb = 0;
    int64_t floorKb = 0;
    for (auto _ : state) {
        RunResult run = RunOnce(exe, state.range(0));
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.SetIterationTime(run.seconds);
        slowest = std::max(slowest, run.seconds);
        peakKb = std::max(peakKb, run.maxRssKb);
        floorKb = std::max(floorKb, run.floorKb);
    }
    state.counters["slowest_ms"] = slowest * 1000;
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024;
    state.counters["floor_MB"] = static_cast<double>(floorKb) / 1024;
}
BENCHMARK(BM_HeadlessRun)
    ->ArgName("frames")
    ->Arg(1)
    ->Arg(120)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bb
