// The bot's hand in a level: steps out, turns, draws and lets go through the aim button.
#pragma once

#include <random>
#include <vector>

#include "bot/BotSkill.h"
#include "platform/scene/Engine.h"

namespace bb {

class RotatingBtn;
class ScriptedInput;

/// Plays one level at a time for the playing bot, through the scripted pointer as a player's
/// finger would; what it sees, how fast it turns and how well it aims come from its skill.
class BotArcher {
  public:
    explicit BotArcher(const BotSkill& skill) : skill_(skill) {}

    /// A new level: forgets the last one; `seed` draws this level's reactions and aim errors.
    void Start(uint64_t seed);
    /// One frame of play.
    void Play(RotatingBtn& button, float dt);
    /// The level is decided: a drawn bow is put down, nothing more is shot.
    void Stand(RotatingBtn& button);
    /// The level is over: the finger lifts.
    void Lift();
    bool InCover() const { return phase_ == Phase::Cover; }

  private:
    enum class Phase { Cover, Aim, Cancel };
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

    /// The finger: the scripted pointer the player's own input path reads.
    static ScriptedInput& Hand();
    void PlayCover(RotatingBtn& button);
    void PlayAim(RotatingBtn& button, float dt);
    /// Aiming by what the camera shows: turns to the target with a hand's lag and lets go once
    /// steady; with no target (or its target gone) looks around for one.
    void AimByEye(RotatingBtn& button, float dt);
    void Search(RotatingBtn& button, float dt);
    /// Steps out; with a zone, aimed at it, else to look around.
    void Press(RotatingBtn& button, GameObject* zone);
    void Acquire(GameObject& zone);
    /// Mid-aim: false while the zone (and every other zone of its creature) is out of sight;
    /// past a grace the aim is given up. May switch the tracked zone.
    bool KeepInSight(RotatingBtn& button, GameObject& zone, GameObject& creature);
    void GiveUpAim(RotatingBtn& button);
    /// An arrow struck since the last look: true when the skill ducks for it.
    bool Hurt();
    void PlayCancel();
    void Release(GameObject& zone, float hp);
    /// The hit zone to shoot at: on the nearest live creature with a zone in clear sight from
    /// where the eye will stand once turned at it, the first such zone of head, body, limbs that
    /// has not just been missed.
    GameObject* PickZone(const RotatingBtn& button);
    /// The creature's first zone in that order seen clear from the turned eye, skipping missed
    /// zones; none when every zone is hidden.
    GameObject* ZoneInSight(const RotatingBtn& button, GameObject& creature) const;
    /// What a player sees on screen: the creature it last shot at, else the nearest live one,
    /// with a zone in the view and in clear sight of the camera; its body zone when that shows.
    GameObject* SpotZone() const;
    bool Missed(const GameObject& zone) const;
    /// A landed shot that left its creature's health as it was marks its zone missed.
    void JudgeShot();
    void Follow(float dt);
    /// Drags the finger toward the point on screen; true once the aim has stayed on it.
    bool SettleExpert(const Vec3& target, const Vec3& crossing);
    bool SettleByHand(RotatingBtn& button, const Vec3& target, const Vec3& crossing, float dt);

    const BotSkill& skill_;
    std::mt19937_64 random_;
    Phase phase_ = Phase::Cover;
    double phaseStart_ = 0;
    double limbsOnlySince_ = -1;  // frame time since which only limbs were in sight
    double spottedAt_ = -1;       // frame time the bot, ready in cover, first saw a target
    double reaction_ = 0;
    double steadySince_ = -1;
    double nothingSince_ = -1;  // frame time since which, ready in cover, nothing showed
    double searchSince_ = -1;
    double acquiredAt_ = -1;
    double coverUntil_ = -1;  // ducked after a hit: stays in cover until then
    int hpOut_ = 0;           // the player's health at the last look while out
    float panDirection_ = 1;  // +1 turns right
    Vec2 aimError_{0};        // this shot's error, degrees right and up
    Vec2 finger_{0};
    int settled_ = 0;
    Track track_;
    Shot shot_;
    /// Zones just missed (with sight of everything) or where the aim point showed cover in the
    /// way (without).
    std::vector<Ref<GameObject>> missed_;
    Ref<GameObject> focus_;  // the creature of the last shot
};

}  // namespace bb
