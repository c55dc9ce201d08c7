// The music loops: a small chiptune sequencer (pulse lead, bass, arpeggio, drums) and the six
// band tracks, calm to intense. Each loop is rendered around itself: ringing tails and echoes
// of the last bar sound over the first, so the loop has no seam.
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include "Sounds.h"

namespace soundgen {
namespace {

// A chord reduced to what the bass and arpeggio need: a root in 0..11 and the choice between a
// minor third (3 semitones) and a major one (4).
struct Chord {
    int root;  // pitch class, 0 = C
    bool minor;
};

// Expects a capital A to G; the letter indexes the table directly, with no range check.
int PitchClass(char letter) {
    static const int classes[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    return classes[letter - 'A'];
}

// Flats add 11 rather than subtract 1, so the root stays in 0..11 after the modulo: "Bb" gives (11
// + 11) % 12 = 10. An "m" straight after the root means minor; later characters are ignored.
Chord ParseChord(const std::string& name) {
    Chord c{PitchClass(name[0]), false};
    size_t at = 1;
    if (at < name.size() && (name[at] == '#' || name[at] == 'b'))
        c.root = (c.root + (name[at++] == '#' ? 1 : 11)) % 12;
    c.minor = at < name.size() && name[at] == 'm';
    return c;
}

/// "C5", "F#4", "Bb5" to a MIDI note number.
int ParseNote(const std::string& token) {
    // Unlike a chord root, the pitch is not wrapped to 0..11, so an accidental may cross the
    // octave: "Cb5" is 12 * 6 - 1 = 71, the same as "B4". "F#4" is 12 * 5 + 6 = 66.
    int pc = PitchClass(token[0]);
    size_t at = 1;
    if (token[at] == '#' || token[at] == 'b')
        pc += token[at++] == '#' ? 1 : -1;
    return 12 * (std::stoi(token.substr(at)) + 1) + pc;
}

std::vector<std::string> Tokens(const std::string& text) {
    std::string spaced = text;
    // Must happen before the split: the adjacent string literals of a lead join as "|F5", which
    // would otherwise be read as one token and shift every later step.
    std::replace(spaced.begin(), spaced.end(), '|', ' ');  // bar lines are for the reader
    std::vector<std::string> out;
    std::istringstream in(spaced);
    for (std::string t; in >> t;)
        out.push_back(t);
    return out;
}

// A step is a sixteenth note, 16 to a bar, and the chord count sets the loop length. Melodic
// strings take one space-separated token per step, drum lanes one character without spaces. Each
// pattern repeats at its own length, so patterns of one and two bars can be mixed.
struct Song {
    float bpm;
    std::vector<std::string> chords;  // one per bar
    std::string lead;                 // a note ("E5"), "." to hold, "-" to rest; every step
    std::string bass;                 // chord degrees R 3 5 7 8, "." and "-"; repeats
    std::string arp;                  // chord-tone indices 0..3, "." and "-"; repeats
    std::string kick, snare, hat;     // one character a step: x hit, X accent, o open hat
    float leadDuty = 0.25f;           // 0.5 for a soft, hollow lead
    float leadTone = 5000;            // lead low-pass, Hz
    float bassDuty = 0;               // 0: triangle bass
    float echo = 0.25f;               // lead echo feedback at a dotted eighth
    float arpGain = 0.12f;
};

/// One note event of a melodic part.
struct Note {
    // Start and length are counted in steps; the length is at least 1.
    int step, length, midi;
};

// Turns step tokens into note events, repeating the tokens until totalSteps is filled. The pitch
// function runs once, at the note's first step, so a note held into the next bar keeps the pitch
// from the chord it started on.
std::vector<Note> Notes(const std::vector<std::string>& tokens, int totalSteps,
                        const std::function<int(const std::string&, int step)>& pitch) {
    std::vector<Note> out;
    if (tokens.empty())
        return out;
    for (int step = 0; step < totalSteps; ++step) {
        const std::string& t = tokens[static_cast<size_t>(step) % tokens.size()];
        // A hold extends the last note only if that note reaches this step. In "E5 . - ." the note
        // gets length 2, and the final dot stays silent because the rest broke the chain.
        if (t == "." && !out.empty() && out.back().step + out.back().length == step)
            ++out.back().length;
        else if (t != "." && t != "-")
            out.push_back({step, 1, pitch(t, step)});
    }
    return out;
}

// The buffer outlasts the written length by the release time, so the fade overlaps whatever
// follows. The oscillators and filter are created per note and keep state between samples, so each
// must be called once per frame.
Buffer LeadNote(float hz, float seconds, const Song& s) {
    Osc o, vib;
    Svf tone;
    const float release = 0.07f;
    Buffer b(static_cast<size_t>(Frames(seconds + release)));
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(static_cast<int>(i));
        // Vibrato comes in late, as a player's would.
        float wobble = 1 + 0.005f * Clamp01((t - 0.12f) / 0.1f) * vib.Sine(5.5f);
        float v = tone.Low(o.Pulse(hz * wobble, s.leadDuty), s.leadTone);
        b[i] = Adsr(t, seconds, 0.006f, 0.09f, 0.6f, release) * v;
    }
    return b;
}

// A bassDuty of 0 picks the plain triangle; anything above it picks a pulse of that width,
// darkened by a 900 Hz low-pass.
Buffer BassNote(float hz, float seconds, const Song& s) {
    Osc o;
    Svf tone;
    const float release = 0.03f;
    Buffer b(static_cast<size_t>(Frames(seconds + release)));
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(static_cast<int>(i));
        float v = s.bassDuty > 0 ? tone.Low(o.Pulse(hz, s.bassDuty), 900) : o.Triangle(hz);
        b[i] = Adsr(t, seconds, 0.003f, 0.06f, 0.85f, release) * v;
    }
    return b;
}

// The envelope lets go at 80% of the written length, leaving a small gap between successive notes
// so that fast runs stay distinct.
Buffer ArpNote(float hz, float seconds) {
    Osc o;
    Svf tone;
    Buffer b(static_cast<size_t>(Frames(seconds + 0.02)));
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(static_cast<int>(i));
        b[i] =
            Adsr(t, seconds * 0.8f, 0.002f, 0.04f, 0.5f, 0.02f) * tone.Low(o.Pulse(hz, 0.5f), 3000);
    }
    return b;
}

// The pitch drops from 160 to 46 Hz in the first 50 ms, which makes the thump; the loudness fades
// more slowly, with a time constant of 110 ms.
Buffer Kick() {
    Osc o;
    Buffer b(static_cast<size_t>(Frames(0.22)));
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(static_cast<int>(i));
        b[i] = Hit(t, 0.001f, 0.11f) * o.Sine(Glide(t, 0.05f, 160, 46));
    }
    return b;
}

// High-passed noise gives the rattle, and a shorter, falling sine at half level gives the body.
// The same seed yields the same samples on every run.
Buffer Snare(uint32_t seed) {
    Rng rng(seed);
    Osc body;
    Svf hi;
    Buffer b(static_cast<size_t>(Frames(0.2)));
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(static_cast<int>(i));
        b[i] = Hit(t, 0.001f, 0.065f) * hi.High(rng.Signed(), 1400) +
               0.5f * Hit(t, 0.001f, 0.035f) * body.Sine(Glide(t, 0.03f, 240, 180));
    }
    return b;
}

// Six time constants are rendered, by which point the level is about 0.25% and the cut is hard to
// hear. A tau of 0.07 therefore gives 0.42 s.
Buffer Hat(uint32_t seed, float tau) {
    Rng rng(seed);
    Svf hi;
    Buffer b(static_cast<size_t>(Frames(tau * 6)));
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = Hit(TimeOf(static_cast<int>(i)), 0.0005f, tau) * hi.High(rng.Signed(), 7000);
    return b;
}

/// A feedback echo around the loop; laps until the repeats have died away.
void Echo(Buffer& b, int delay, float feedback) {
    if (feedback <= 0)
        return;
    // Every lap rebuilds b from this untouched copy plus the feedback; adding to b itself would
    // stack the original notes again on each lap.
    Buffer dry = b;
    for (int lap = 0; lap < 4; ++lap) {
        for (size_t i = 0; i < b.size(); ++i) {
            // Adding the size before subtracting keeps the unsigned index from going below zero.
            // With 10 frames, delay 3 and i = 1 it reads (1 + 10 - 3) % 10 = 8, so the start picks
            // up the end of the previous lap.
            size_t from = (i + b.size() - static_cast<size_t>(delay) % b.size()) % b.size();
            b[i] = dry[i] + feedback * b[from];
        }
    }
}

// Expands each part into notes, renders them and adds them with wrapping into a buffer exactly one
// loop long. The lead goes through its own buffer first, so that the echo touches nothing else.
Buffer Perform(const Song& s) {
    const int bars = static_cast<int>(s.chords.size());
    const int steps = 16 * bars;
    // Four steps to the beat: at 120 bpm a step lasts 60 / 120 / 4 = 0.125 s.
    const float stepSeconds = 60.0f / s.bpm / 4;
    // Each position is rounded from the loop's start rather than summed step by step, so rounding
    // errors do not build up.
    auto at = [&](int step) { return Frames(step * static_cast<double>(stepSeconds)); };
    const size_t length = static_cast<size_t>(at(steps));
    auto chordAt = [&](int step) { return ParseChord(s.chords[static_cast<size_t>(step / 16)]); };

    Buffer lead(length, 0.0f), mix(length, 0.0f);
    for (const Note& n :
         Notes(Tokens(s.lead), steps, [](const std::string&t, int) { return ParseNote(t); })) {
        Add(lead, LeadNote(NoteHz(n.midi), n.length * stepSeconds, s), at(n.step), 1, true);
    }
    // Three steps make a dotted eighth. The echo has to follow the last lead note, or later notes
    // would get no repeats.
    Echo(lead, Frames(3 * static_cast<double>(stepSeconds)), s.echo);
    Add(mix, lead, 0, 0.32f, true);

    // Counts up from MIDI 36 (C2). "7" is a minor seventh on either kind of chord, and "R" falls
    // through to 0. "3" over Am gives 36 + 9 + 3 = 48.
    auto bassPitch = [&](const std::string& t, int step) {
        Chord c = chordAt(step);
        int third = c.minor ? 3 : 4;
        int offset = t == "3" ? third : t == "5" ? 7 : t == "7" ? 10 : t == "8" ? 12 : 0;
        return 36 + c.root + offset;
    };
    for (const Note& n : Notes(Tokens(s.bass), steps, bassPitch))
        Add(mix, BassNote(NoteHz(n.midi), n.length * stepSeconds, s), at(n.step), 0.42f, true);

    // Counts up from MIDI 60 (C4), where index 3 is the octave: "2" over G gives 60 + 7 + 7 = 74.
    auto arpPitch = [&](const std::string& t, int step) {
        Chord c = chordAt(step);
        const int tones[] = {0, c.minor ? 3 : 4, 7, 12};
        return 60 + c.root + tones[std::stoi(t) % 4];
    };
    for (const Note& n : Notes(Tokens(s.arp), steps, arpPitch))
        Add(mix, ArpNote(NoteHz(n.midi), n.length * stepSeconds), at(n.step), s.arpGain, true);

    // Each drum is rendered once and the same clip is added at every hit.
    const Buffer kick = Kick(), snare = Snare(301), hat = Hat(302, 0.018f), open = Hat(303, 0.07f);
    auto drums = [&](const std::string& lane, const Buffer& hit, const Buffer* alt, float gain) {
        // An unset lane stays silent, and returning here also avoids a modulo by zero below.
        if (lane.empty())
            return;
        for (int step = 0; step < steps; ++step) {
            char c = lane[static_cast<size_t>(step) % lane.size()];
            if (c == 'x' || c == 'X')
                Add(mix, hit, at(step), c == 'X' ? gain * 1.3f : gain, true);
            else if (c == 'o' && alt)
                Add(mix, *alt, at(step), gain, true);
        }
    };
    drums(s.kick, kick, nullptr, 0.62f);
    drums(s.snare, snare, nullptr, 0.3f);
    drums(s.hat, hat, &open, 0.1f);
    // Gentle bus compression so drum peaks do not set the level of the whole track.
    for (float& v : mix)
        v = std::tanh(1.4f * v);
    return mix;
}

}  // namespace

Buffer MusicBand1() {  // levels 1-5: a calm walk in C
    Song s;
    s.bpm = 84;
    // Four chords make 64 steps, so the lead needs 64 tokens to avoid repeating early.
    s.chords = {"C", "Am", "F", "G"};
    s.lead =
        "E5 . . . G5 . . . C6 . . . B5 . A5 . | A5 . . . . . E5 . . . . . - - - - |"
        "F5 . . . A5 . . . C6 . . . D6 . C6 . | B5 . . . . . G5 . . . D5 . G5 . . .";
    s.bass = "R . . . . . . . 5 . . . . . . .";
    s.arp = "0 . 1 . 2 . 3 . 2 . 1 . 2 . 1 .";
    s.kick = "x.......x.......";
    s.hat = "....x.......x...";
    s.leadDuty = 0.5f;
    s.leadTone = 1800;
    s.echo = 0.3f;
    s.arpGain = 0.1f;
    return Perform(s);
}

Buffer MusicBand2() {  // levels 6-10: setting out, in G
    Song s;
    s.bpm = 96;
    s.chords = {"G", "Em", "C", "D"};
    s.lead =
        "D5 . G5 . A5 . B5 . . . A5 . G5 . . . | E5 . . . G5 . B5 . . . A5 . G5 . E5 . |"
        "E5 . . . G5 . C6 . . . B5 . A5 . G5 . | F#5 . . . A5 . . . D6 . . . C6 . A5 .";
    // Over G this plays MIDI 43, 50 and 55: root, fifth and octave.
    s.bass = "R . . . R . 5 . R . . . 8 . 5 .";
    s.arp = "0 . 2 . 1 . 2 . 0 . 2 . 1 . 2 .";
    s.kick = "x.....x...x.....";
    s.snare = "....x.......x...";
    s.hat = "x.x.x.x.x.x.x.x.";
    s.leadDuty = 0.25f;
    s.leadTone = 3200;
    return Perform(s);
}

Buffer MusicBand3() {  // levels 11-15: into the woods, D minor
    Song s;
    s.bpm = 108;
    s.chords = {"Dm", "Bb", "F", "C"};
    s.lead =
        "D5 . F5 . A5 . . . G5 . F5 . E5 . D5 . | F5 . . . . . D5 . F5 . G5 . A5 . . . |"
        "C6 . . . A5 . . . F5 . . . A5 . C6 . | G5 . . . E5 . . . C5 . E5 . G5 . . .";
    s.bass = "R . R . 8 . R . R . R . 8 . 5 .";
    s.arp = "0 1 2 3 2 1 0 1 2 3 2 1 0 1 2 1";
    s.kick = "x.......x.x.....";
    s.snare = "....x.......x...";
    s.hat = "x.xxx.xxx.xxx.xx";
    s.leadDuty = 0.125f;
    s.leadTone = 4000;
    s.arpGain = 0.07f;
    return Perform(s);
}

Buffer MusicBand4() {  // levels 16-20: on the hunt, E minor
    Song s;
    s.bpm = 116;
    s.chords = {"Em", "C", "G", "D"};
    s.lead =
        "B4 . E5 . G5 . B5 . . . A5 . G5 . F#5 . | G5 . . . E5 . . . C5 . E5 . G5 . A5 . |"
        "B5 . . . D6 . . . B5 . A5 . G5 . . . | A5 . F#5 . D5 . F#5 . A5 . . . . . - -";
    s.bass = "R . 8 . R . 8 . R . 8 . R . 8 .";
    // Rests instead of holds keep every note one step long, for a clipped sound.
    s.arp = "0 - 2 - 1 - 2 - 0 - 2 - 3 - 2 -";
    // 32 characters, so this lane repeats every two bars while the others repeat every bar.
    s.kick = "x.....x.x.......x.....x.x.....x.";
    s.snare = "....x.......x...";
    s.hat = "xxoxxxoxxxoxxxox";
    s.leadDuty = 0.25f;
    s.leadTone = 4500;
    s.bassDuty = 0.5f;
    s.arpGain = 0.09f;
    return Perform(s);
}

Buffer MusicBand5() {  // levels 21-25: the siege, A minor with a bright E
    Song s;
    s.bpm = 120;
    // "E" without an "m" gives the arpeggio a G sharp, matching the G#5 in the lead's last bar.
    s.chords = {"Am", "F", "G", "E"};
    s.lead =
        "E6 . . . D6 . C6 . B5 . C6 . A5 . . . | A5 . . . C6 . F6 . E6 . . . C6 . A5 . |"
        "B5 . . . D6 . G6 . F6 . E6 . D6 . B5 . | G#5 . . . B5 . E6 . . . D6 . B5 . G#5 .";
    s.bass = "R R 8 R R R 8 R R R 8 R 5 5 8 5";
    s.arp = "0 1 2 3 0 1 2 3 0 1 2 3 0 1 2 3";
    s.kick = "X...x...X...x...";
    s.snare = "....x.......x...";
    s.hat = "xxoxxxoxxxoxxxox";
    s.leadDuty = 0.25f;
    s.leadTone = 5500;
    s.bassDuty = 0.5f;
    s.echo = 0.2f;
    s.arpGain = 0.08f;
    return Perform(s);
}

Buffer MusicBand6() {  // levels 26-30: the last stand, D minor at full tilt
    Song s;
    s.bpm = 160;
    s.chords = {"Dm", "Bb", "C", "A", "Dm", "Bb", "Gm", "A"};
    s.lead =
        "D6 . . . A5 . . . D6 . E6 . F6 . E6 . | D6 . . . . . Bb5 . . . C6 . D6 . . . |"
        "E6 . . . C6 . . . G5 . . . C6 . E6 . | C#6 . . . . . A5 . . . E5 . A5 . C#6 . |"
        "F6 . . . E6 . D6 . A5 . . . D6 . F6 . | G6 . . . F6 . D6 . Bb5 . . . D6 . F6 . |"
        "G6 . . . F6 . E6 . D6 . . . Bb5 . D6 . | C#6 . . . E6 . . . A6 . . . G6 . E6 .";
    s.bass = "R . R R 8 . R R R . R R 8 . 5 .";
    s.arp = "0 2 1 3 0 2 1 3 0 2 1 3 0 2 1 3";
    // The kick pattern spans four bars and plays twice in this eight-bar loop; the snare spans all
    // eight, so its closing fill is heard once per pass.
    const std::string groove = "X.x...x...x.x...", back = "....x.......x...";
    s.kick = groove + groove + groove + "X.x...x.x.x.x.x.";
    s.snare = back + back + back + back + back + back + back + "....x...x.x.xxxx";
    s.hat = "xxoxxxoxxxoxxxox";
    s.leadDuty = 0.125f;
    s.leadTone = 6000;
    s.bassDuty = 0.5f;
    s.echo = 0.18f;
    s.arpGain = 0.07f;
    return Perform(s);
}

}  // namespace soundgen
