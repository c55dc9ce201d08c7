// The playing bot's day of the first episode: it shuts the back door, tidies the day's things
// into the toy chest and walks out by the front door, through the walking player's own keys and
// mouse look.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bot/BotOffers.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/Engine.h"

namespace bb {

class FirstPersonController;
class PlayerViewRay;
struct LaunchOptions;

/// How the bot's day went; lives outside the engine so the caller reads it after the run.
struct EpisodeBotReport {
    bool finished = false;  // the day came to an end, one way or the other
    bool won = false;       // it ended by the day's own rule: tidied, then out by the exit
    int tidied = 0;
    int escapes = 0;
    double seconds = 0;  // scaled game time of the day
    std::string note;    // why the day could not be played to its end

    /// "episode 1, day 1: ended by the exit, 2 things tidied, 0 escapes, 38.2 s".
    std::string Line() const;
};

class EpisodeBot : public EngineSystem {
  public:
    /// Longest play, seconds of frame time; past it the day counts as not ended.
    double DayCap = 240;

    explicit EpisodeBot(std::shared_ptr<EpisodeBotReport> report);

    /// The host's game hook: with --autoplay --episode 1 adds the bot.
    static bool Install(Engine& engine, const LaunchOptions& options,
                        const std::shared_ptr<EpisodeBotReport>& report);

    void AfterUpdate(float dt) override;

  private:
    enum class Step { Wait, ShutBackDoor, Fetch, Carry, OpenExit, WalkOut, Done };

    /// Walks toward `to` along the navigation mesh; true once within `reach` of it.
    bool WalkTo(const Vec3& to, float reach, bool straight = false);
    /// Turns the view at `point` by mouse look; true once it points there.
    bool LookAt(const Vec3& point, float tolerance = 2.5f);
    void Stop();
    /// Walks up to the door and uses it until it is open or shut as asked; true once it is.
    bool SetDoor(const char* name, bool open, const PlayerViewRay& view);
    /// One frame of a step back and aside that walking started.
    void Sidestep();
    void Tap(KeyCode key);
    GameObject* NextThing() const;
    void Finish(bool won, const std::string& note);

    std::shared_ptr<EpisodeBotReport> report_;
    BotOffers ads_;
    Step step_ = Step::Wait;
    double started_ = -1;  // frame time of the day's start
    double scaledStart_ = 0;
    double stepSince_ = 0;
    double waitUntil_ = 0;
    bool walking_ = false;
    bool loadAsked_ = false;
    bool pastStand_ = false;  // walking out: in front of the doorway
    bool outside_ = false;    // walking out: in the doorway
    Vec3 lastFeet_{0};
    int stuckFrames_ = 0;
    int sidestepFrames_ = 0;
    KeyCode sidestep_ = KeyCode::D;
    int keyFrames_ = 0;  // frames left of a tapped key
    KeyCode tapped_ = KeyCode::None;
    Ref<GameObject> thing_;
    Ref<GameObject> startScene_;  // an object of the day's scene: gone once it has reloaded
};

}  // namespace bb
