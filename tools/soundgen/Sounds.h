// The game's sound list: every clip the generator makes, with its loudness.
#pragma once

#include <vector>

#include "Synth.h"

namespace soundgen {

struct Sound {
    const char* name;
    Buffer (*make)();
    float peakDb;  // loudest sample after finishing
    bool loop;     // finished as a seamless loop
};

/// The effects and the music loops, in the order they are written.
const std::vector<Sound>& AllSounds();

Buffer MusicBand1();
Buffer MusicBand2();
Buffer MusicBand3();
Buffer MusicBand4();
Buffer MusicBand5();
Buffer MusicBand6();

}  // namespace soundgen
