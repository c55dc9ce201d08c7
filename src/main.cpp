// The blockbow executable: parses the command line and hands over to the host.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bot/AutoPlay.h"
#include "bot/BotSkill.h"
#include "bot/EpisodeBot.h"
#include "platform/app/Host.h"

// Turns the command line into launch options, runs the host and reduces the outcome to an exit
// code: 2 for bad usage, the host's own code when that is non-zero or no autoplay was asked for,
// otherwise 0 for a win and 1 for anything else. Both reports are shared with the callback that
// installs the bots and are read here once the host returns.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = bb::ParseLaunchOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "blockbow: %s\n%s", error.c_str(), bb::UsageText().c_str());
        return 2;
    }
    // The bot's own options are bad use of the command line too, found before anything starts.
    if (options->skill && !bb::BotSkill::Named(*options->skill))
        error = "--skill needs one of " + bb::BotSkill::Names() + ", got '" + *options->skill + "'";
    else if (options->levels)
        bb::AutoPlay::ParseLevels(*options->levels, error);
    if (!error.empty()) {
        std::fprintf(stderr, "blockbow: %s\n%s", error.c_str(), bb::UsageText().c_str());
        return 2;
    }
    auto report = std::make_shared<bb::AutoPlayReport>();
    auto day = std::make_shared<bb::EpisodeBotReport>();
    // The && leaves the episode bot uninstalled when AutoPlay::Install returns false.
    const int code = bb::RunHost(*options, argv[0],
                                 [report, day](bb::Engine& engine, const bb::LaunchOptions& o) {
                                     return bb::AutoPlay::Install(engine, o, report) &&
                                            bb::EpisodeBot::Install(engine, o, day);
                                 });
    if (code != 0 || !options->autoplay)
        return code;
    // An episode run is judged by the day's report alone; the per-level report below is not
    // consulted.
    if (options->episode) {
        if (!day->finished)
            std::fprintf(stderr, "blockbow: the run ended before the bot's day did\n");
        return day->won ? 0 : 1;
    }
    if (!report->finished) {
        std::fprintf(stderr, "blockbow: the run ended before the bot played every level\n");
        return 1;
    }
    return report->AllWon() ? 0 : 1;
}
