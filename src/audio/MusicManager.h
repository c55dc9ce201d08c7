// Background music: one object kept across scene loads plays the track of the level's band of
// five, silent in the menu, never restarting a track that already plays.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Engine.h"

namespace bb {

class AudioSource;

class MusicManager : public Behaviour {
    BB_COMPONENT(MusicManager, Behaviour)
  public:
    static constexpr int kLevelsPerBand = 5;

    Ref<AudioSource> Asource;
    std::vector<ClipRef> audioArray;  // one track per band: index 0 for levels 1 to 5
    int LevelIndex = 0;               // the last level number read from a scene name

    void Start() override;

    /// The band's track index of a level number, or -1 outside the bands the tracks cover.
    int TrackOf(int level) const;

  private:
    void ChooseMusic();
};

}  // namespace bb
