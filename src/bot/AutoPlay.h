// The playing bot: loads levels in turn and plays each through the aim button, as a player would.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"

namespace bb {

class RotatingBtn;
class WinChecker;
struct LaunchOptions;

/// How one level went for the bot.
struct AutoPlayResult {
    int level = 0;
    bool won = false;
    int arrowsGiven = 0;
    int arrowsUsed = 0;
    int zombies = 0;
    int creepers = 0;
    int skeletons = 0;
    int pillagers = 0;
    int coins = 0;
    double seconds = 0;  // scaled game time from the level's first frame to its outcome
    std::string note;    // why a level could not be played at all

    /// "level 1: won, arrows 9 given 4 used, kills zombie 3 creeper 0 skeleton 0 pillager 0,
    /// coins 45, 21.3 s".
    std::string Line() const;
};

/// What a whole run gives; lives outside the engine so the caller reads it after the run.
struct AutoPlayReport {
    std::vector<AutoPlayResult> levels;
    bool finished = false;  // every asked level was played
    bool AllWon() const;
};

/// An engine system, so it outlives each level's objects. Each frame after the routines it reads
/// the level and queues the next frame's pointer events on the scripted input source.
class AutoPlay : public EngineSystem {
  public:
    /// Longest play of one level, seconds; past it the level counts as lost. Counted in frame
    /// time, not scaled time, so a screen that freezes the level cannot hold the run.
    double LevelCap = 180;
    /// Pause in cover between shots, seconds.
    double CoverPause = 0.4;

    AutoPlay(std::vector<int> levels, std::shared_ptr<AutoPlayReport> report);

    /// "1-5", "3", "1,2,4" (ranges and lists mixed); nullopt with `error` on anything else.
    static std::optional<std::vector<int>> ParseLevels(const std::string& text, std::string& error);
    /// The host's game hook: with --autoplay adds the bot (levels from --levels, else 1).
    /// False (the run stops) on a bad --levels value.
    static bool Install(Engine& engine, const LaunchOptions& options,
                        const std::shared_ptr<AutoPlayReport>& report);

    void AfterUpdate(float dt) override;

  private:
    enum class Phase { Load, Cover, Aim, Cancel, Done };
    struct Track {
        Ref<GameObject> zone;
        Vec3 last{0};
        Vec3 velocity{0};
        bool seen = false;
        double hiddenSince = -1;  // frame time the zone went out of sight, -1 while in sight
    };
    /// The last arrow let go, judged once it has landed.
    struct Shot {
        Ref<GameObject> zone;
        float hpBefore = 0;
        bool pending = false;
    };

    void StartLevel(WinChecker& checker, RotatingBtn& button);
    void Finish(bool won, WinChecker* checker, RotatingBtn* button);
    /// Watches the end screens; true once the level has an outcome.
    bool CheckOutcome(WinChecker& checker, RotatingBtn& button);
    void PlayCover(RotatingBtn& button);
    void PlayAim(RotatingBtn& button);
    /// Mid-aim: false while the zone (and every other zone of its creature) is out of sight;
    /// past a short grace the aim is given up. May switch the tracked zone.
    bool KeepInSight(RotatingBtn& button, GameObject& zone, GameObject& creature);
    void GiveUpAim(RotatingBtn& button);
    void PlayCancel();
    /// The hit zone to shoot at: on the nearest live creature with a zone in clear sight from
    /// where the eye will stand once turned at it, the first such zone of head, body, limbs that
    /// has not just been missed.
    GameObject* PickZone(const RotatingBtn& button);
    /// The creature's first zone in that order seen clear from the turned eye, skipping missed
    /// zones; none when every zone is hidden.
    GameObject* ZoneInSight(const RotatingBtn& button, GameObject& creature) const;
    bool Missed(const GameObject& zone) const;
    /// A landed shot that left its creature's health as it was marks its zone missed.
    void JudgeShot();
    void Follow(float dt);

    std::vector<int> levels_;
    std::shared_ptr<AutoPlayReport> report_;
    size_t index_ = 0;
    Phase phase_ = Phase::Load;
    AutoPlayResult current_;
    double levelStart_ = 0;
    double levelRealStart_ = 0;
    double phaseStart_ = 0;
    double outOfArrowsSince_ = -1;
    double lastDecline_ = -1;
    double loadedAt_ = -1;
    double limbsOnlySince_ = -1;  // frame time since which only limbs were in sight
    Vec2 finger_{0};
    int settled_ = 0;
    Track track_;
    Shot shot_;
    std::vector<Ref<GameObject>> missed_;
};

}  // namespace bb
