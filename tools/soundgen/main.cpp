// soundgen: writes every game sound as a WAV file (mono, 22050 Hz, 16-bit).
//
//   soundgen [--out DIR] [NAME...]     default DIR: assets/sounds; default: every sound
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Sounds.h"

// Parses the arguments first, then takes each selected sound through synthesis, finishing and
// writing in a single pass. The first failed write ends the run with status 1, leaving earlier
// files in place; bad usage or no matching name returns 2.
int main(int argc, char** argv) {
    using namespace soundgen;
    std::string out = "assets/sounds";
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        // A trailing --out with no directory fails this test and falls through to the usage
        // message.
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "usage: soundgen [--out DIR] [NAME...]\n");
            return 2;
        } else {
            only.push_back(argv[i]);
        }
    }
    int written = 0;
    for (const Sound& s : AllSounds()) {
        // An empty list selects every sound; names match exactly, including case.
        if (!only.empty() && std::find(only.begin(), only.end(), s.name) == only.end())
            continue;
        Buffer b = s.make();
        if (s.loop)
            FinishLoop(b, s.peakDb);
        else
            FinishEffect(b, s.peakDb);
        std::string path = out + "/" + s.name + ".wav";
        if (!WriteWav(path, b)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
        // Samples divided by rate: 11025 at 22050 Hz prints 0.50 s.
        std::printf("%-14s %6.2f s\n", s.name, static_cast<double>(b.size()) / kRate);
        ++written;
    }
    if (written == 0) {
        std::fprintf(stderr, "soundgen: no sound of that name\n");
        return 2;
    }
    return 0;
}
