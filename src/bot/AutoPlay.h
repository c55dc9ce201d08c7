// The playing bot: loads levels in turn and plays each through the aim button, as a player would.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bot/BotArcher.h"
#include "bot/BotOffers.h"
#include "bot/BotSkill.h"
#include "platform/scene/Engine.h"

namespace bb {

class RotatingBtn;
class WinChecker;
struct LaunchOptions;

/// How one play of a level went for the bot.
struct AutoPlayResult {
    int level = 0;
    std::optional<uint64_t> seed;  // the seed the play started from, when the run has seeds
    bool won = false;
    int arrowsGiven = 0;
    int arrowsUsed = 0;
    int zombies = 0;
    int creepers = 0;
    int skeletons = 0;
    int pillagers = 0;
    int coins = 0;
    double seconds = 0;  // scaled game time from the level's first frame to its outcome
    int continues = 0;   // continue offers taken through a video
    int arrowBuys = 0;   // buy-arrows offers taken
    std::string lostTo;  // what ended a lost play, when known: "enemy arrows", "the time cap"
    std::string note;    // why a level could not be played at all

    /// "level 1: won, arrows 9 given 4 used, kills zombie 3 creeper 0 skeleton 0 pillager 0,
    /// coins 45, 21.3 s"; with a seed, "seed 3, " before it; offers taken follow
    /// (", took the continue offer", ", took the buy-arrows offer"), then what ended a lost
    /// play (", lost to enemy arrows").
    std::string Line() const;
};

/// What a whole run gives; lives outside the engine so the caller reads it after the run.
struct AutoPlayReport {
    std::vector<AutoPlayResult> levels;
    bool finished = false;  // every asked level was played
    bool AllWon() const;
    /// Every play of `level` in one line: "level 1: 9 of 10 won, arrows used 4.2, mean time
    /// 31 s" (arrows and time are means over all its plays, won or lost).
    std::string Summary(int level) const;
};

/// Who plays and how often.
struct AutoPlayPlan {
    const BotSkill* skill = &BotSkill::Expert();
    /// Each level is played once per seed, in this order; the game's random generator and the
    /// bot's are seeded from it as the level loads, so one play can be run again alone. Empty:
    /// one play a level, from wherever the generator stands.
    std::vector<uint64_t> seeds;
    /// After a level's last play, one summary line on stdout; each play's own line goes to
    /// stderr then, as progress.
    bool summary = false;
    /// The first life of each level ends in a zombie's strike; the bot takes the continue offer.
    bool loseOnce = false;
    /// Arrows at each level's start, in place of the level's own allowance.
    std::optional<int> arrows = std::nullopt;
    /// What the player wears from each level's start: nothing set keeps the store's own.
    enum class Loadout { Stored, Wood, Best };
    Loadout loadout = Loadout::Stored;
};

/// An engine system, so it outlives each level's objects. Each frame after the routines it reads
/// the level and queues the next frame's pointer events on the scripted input source.
class AutoPlay : public EngineSystem {
  public:
    /// Longest play of one level, seconds; past it the level counts as lost. Counted in frame
    /// time, not scaled time, so a screen that freezes the level cannot hold the run.
    double LevelCap = 180;

    AutoPlay(std::vector<int> levels, std::shared_ptr<AutoPlayReport> report,
             AutoPlayPlan plan = {});

    /// "1-5", "3", "1,2,4" (ranges and lists mixed); nullopt with `error` on anything else.
    static std::optional<std::vector<int>> ParseLevels(const std::string& text, std::string& error);
    /// The host's game hook: with --autoplay adds the bot (levels from --levels, else 1; skill
    /// from --skill; --seeds N plays each level N times). False (the run stops) on a bad value.
    static bool Install(Engine& engine, const LaunchOptions& options,
                        const std::shared_ptr<AutoPlayReport>& report);

    void AfterUpdate(float dt) override;
    void BeforeSceneUnload() override;

  private:
    enum class Phase { Load, Play, Done };
    /// One level played once with one seed.
    struct Play {
        int level = 0;
        std::optional<uint64_t> seed;
    };

    static AutoPlayResult Fresh(const Play& play);
    void Load(WinChecker* checker, RotatingBtn* button);
    void StartLevel(RotatingBtn& button);
    void Finish(bool won, WinChecker* checker, RotatingBtn* button);
    /// Watches the end screens; true once the level has an outcome.
    bool CheckOutcome(WinChecker& checker, RotatingBtn& button);
    /// --lose-once: the strike a zombie at its escape point deals, once per level.
    void ForceLoss();
    /// --loadout: the equipment the next level starts with.
    static void Wear(AutoPlayPlan::Loadout loadout);

    std::vector<Play> plays_;
    std::shared_ptr<AutoPlayReport> report_;
    AutoPlayPlan plan_;
    BotArcher archer_;
    BotOffers offers_;
    bool lossForced_ = false;
    int lastArrows_ = 0;
    size_t index_ = 0;
    Phase phase_ = Phase::Load;
    AutoPlayResult current_;
    bool loadAsked_ = false;  // this play's scene load was asked for
    bool unloaded_ = false;   // and the scene before it has gone
    int loadWait_ = 0;        // frames waited for the physics clock before the load
    double levelStart_ = 0;
    double levelRealStart_ = 0;
    double outOfArrowsSince_ = -1;
    double loadedAt_ = -1;
};

}  // namespace bb
