// The program around the frame: command line, start-up of the engine's services, the frame loop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bb {

struct LaunchOptions {
    bool headless = false;
    bool realtime = false;
    bool offscreen = false;
    bool dev = false;
    bool help = false;
    bool version = false;
    std::optional<std::string> scene;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::optional<uint64_t> seed;
    std::optional<std::string> dataDir;
    std::optional<std::string> configDir;
    std::optional<std::string> assets;
    std::optional<std::string> input;
    std::optional<std::string> screenshot;
    std::optional<std::string> record;
};

/// Parses the command line; on a bad argument returns nullopt and sets `error`.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error);
std::string UsageText();

/// Runs the program; returns the process exit code (0 normal end, 1 bad data, 2 bad use).
int RunHost(const LaunchOptions& options, const char* argv0);

}  // namespace bb
