// A creature's voice: a call now and then while it lives, and a last one when it dies.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Random.h"
#include "platform/scene/Engine.h"

namespace bb {

class AudioSource;

/// On a creature's root, beside its AI. Plays one of `Clips` on `Voice` at a pitch between
/// PitchMin and PitchMax every IntervalMin to IntervalMax seconds of game time while the
/// creature lives (the first call within the first interval, so a level's creatures do not call
/// together), and `DeathClip` once when it dies. Its draws come from a generator of its own, so
/// voices never change the game's random sequence.
class CreatureVoice : public Behaviour {
    BB_COMPONENT(CreatureVoice, Behaviour)
  public:
    /// A source of its own, so that the body's other sounds (footsteps, bow) keep their clips.
    Ref<AudioSource> Voice;
    std::vector<ClipRef> Clips;
    ClipRef DeathClip;
    float IntervalMin = 4;
    float IntervalMax = 9;
    float PitchMin = 0.9f;
    float PitchMax = 1.1f;

    void Start() override;
    void Update() override;

  private:
    void Say(const ClipRef& clip);

    float wait_ = 0;
    bool spokeDeath_ = false;
    SideRandom rng_;
};

}  // namespace bb
