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
#include "support/TempDir.h"

namespace bb::test {

struct RunResult {
    int code;            // the exit code; -1 when the program did not exit normally
    std::string output;  // what it printed, both streams
};

/// The folder holds the run's saved state and settings and any file a test puts there; it is
/// removed with the object.
class BlockbowRun {
  public:
    explicit BlockbowRun(const std::string& name) : temp_(name), dir_(temp_.Path()) {}

    const std::filesystem::path& Dir() const { return dir_; }

    /// `args` are the test's own constants and paths, quoted for the shell where needed.
    RunResult Run(const std::string& args) const {
        return Shell("'" + std::string(BLOCKBOW_EXE) + "' " + args + " --data-dir '" +
                     (dir_ / "data").string() + "' --config-dir '" + (dir_ / "config").string() +
                     "'");
    }

    /// As a player would start it: no folder options, a home of its own (Home()) and a temporary
    /// folder of its own (Tmp()); `env` is more for env(1), options first: "-u DISPLAY A=b".
    RunResult RunAsPlayer(const std::string& args, const std::string& env = "") const {
        std::filesystem::create_directories(Tmp());
        return Shell(
            "env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u BLOCKBOW_DATA_DIR "
            "-u BLOCKBOW_CONFIG_DIR " +
            env + " HOME='" + Home().string() + "' TMPDIR='" + Tmp().string() + "' '" +
            BLOCKBOW_EXE + "' " + args);
    }
    std::filesystem::path Home() const { return dir_ / "home"; }
    std::filesystem::path Tmp() const { return dir_ / "tmp"; }

  private:
    RunResult Shell(const std::string& command) const {
        const std::filesystem::path out = dir_ / "out.txt";
        const std::string cmd = command + " >'" + out.string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
    }

    TempDir temp_;
    std::filesystem::path dir_;
};

/// One run in a folder of its own.
inline RunResult RunBlockbow(const std::string& args) {
    return BlockbowRun("run").Run(args);
}

}  // namespace bb::test
