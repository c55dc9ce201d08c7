// The program around the frame: command line, start-up of the engine's services, the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bb {

class Engine;

struct LaunchOptions {
    bool headless = false;
    bool realtime = false;
    bool offscreen = false;
    bool dev = false;
    bool help = false;
    bool version = false;
    bool verbose = false;  // the debug log's info lines on the terminal too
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
    bool autoplay = false;
    std::optional<std::string> levels;   // with --autoplay: "1-5", "3", "1,2,4"
    std::optional<std::string> skill;    // with --autoplay: the bot's skill by name
    std::optional<int64_t> seeds;        // with --autoplay: plays of each level, 1 or more
    bool loseOnce = false;               // with --autoplay: the first life of each level ends
    std::optional<int64_t> arrows;       // with --autoplay: arrows at each level's start
    std::optional<std::string> loadout;  // with --autoplay: "wood" or "best"
    std::optional<int64_t> episode;      // with --autoplay: the bot plays a day of this episode
};

/// Parses the command line; on a bad argument returns nullopt and sets `error`.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error);
std::string UsageText();

/// What to tell the terminal of a run that shows nothing and never ends on its own (--headless
/// without --frames, --seconds, --autoplay or --input); empty for every other run.
std::string EndlessRunNote(const LaunchOptions& options);

/// What the game adds to a run: called once the engine and its systems exist, before the first
/// scene loads (the playing bot installs itself here). Returns false to stop with exit code 1.
using GameHook = std::function<bool(Engine&, const LaunchOptions&)>;

/// Runs the program; returns the process exit code (0 normal end, 1 bad data or a failed run,
/// 2 bad use).
int RunHost(const LaunchOptions& options, const char* argv0, const GameHook& hook = {});

/// The window lost or regained the focus: the game is told it goes to the background or comes
/// back, and is silent meanwhile when audio.mute_unfocused says so.
void WindowFocusChanged(Engine& engine, bool focused);

}  // namespace bb
