// Runs the blockbow executable in a temporary folder of its own, as a player's shell would.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "BuildPaths.h"

namespace bb::test {

struct RunResult {
    int code;            // the exit code; -1 when the program did not exit normally
    std::string output;  // what it printed, both streams
};

/// The folder holds the run's saved state and settings and any file a test puts there; it is
/// removed with the object.
class BlockbowRun {
  public:
    explicit BlockbowRun(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() /
               ("bb-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~BlockbowRun() { std::filesystem::remove_all(dir_); }
    BlockbowRun(const BlockbowRun&) = delete;
    BlockbowRun& operator=(const BlockbowRun&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }

    /// `args` are the test's own constants and paths, quoted for the shell where needed.
    RunResult Run(const std::string& args) const {
        const std::filesystem::path out = dir_ / "out.txt";
        const std::string cmd = std::string("'") + BLOCKBOW_EXE + "' " + args + " --data-dir '" +
                                (dir_ / "data").string() + "' --config-dir '" +
                                (dir_ / "config").string() + "' >'" + out.string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
    }

  private:
    std::filesystem::path dir_;
};

/// One run in a folder of its own.
inline RunResult RunBlockbow(const std::string& args) {
    return BlockbowRun("run").Run(args);
}

}  // namespace bb::test
