// Sound effects: each a small patch of oscillators, noise, filters and envelopes.
#include "Sounds.h"

#include <algorithm>

namespace soundgen {
namespace {

// Synthesises each effect as a buffer of samples and lists the effects, with the music, in one
// table. Render calls a patch once per sample in time order; the oscillators, filters and
// generators it captures by reference carry their state from one sample to the next. Strike,
// Knock, Thump and Voice are patches with parameters, and the effects layer their results with Add
// at a start frame and a gain. Random generators have fixed seeds, so adding, removing or
// reordering draws changes the sound.
void FadeOut(Buffer& b, float seconds) {
    // A buffer shorter than the fade is faded over its whole length; an empty one gives n = 0 and
    // skips the loop.
    size_t n = std::min(b.size(), static_cast<size_t>(Frames(seconds)));
    for (size_t i = 0; i < n; ++i) {
        float x = static_cast<float>(i) / static_cast<float>(n);
        // Counted from the end: i = 0 is the last sample with gain 0, and halfway through the fade
        // the gain is 0.5.
        b[b.size() - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * x);
    }
}

/// A buffer of `seconds` whose samples come from `f(t)`, called in time order.
/// The last few milliseconds fade out, so a part cut short does not click.
template <class F>
Buffer Render(double seconds, F f) {
    Buffer b(static_cast<size_t>(Frames(seconds)));
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = f(TimeOf(static_cast<int>(i)));
    // Comes on top of any fade in the patch itself, so the last sample is 0 whatever f returned.
    FadeOut(b, 0.01f);
    return b;
}

/// A struck metal or glass body: inharmonic partials, each with its own decay.
struct Partial {
    // The frequency as a multiple of the struck pitch, the loudness, and the decay time in
    // seconds.
    float ratio, gain, tau;
};
Buffer Strike(float hz, const std::vector<Partial>& partials, double seconds) {
    // One oscillator for each partial, since each has to keep its own phase.
    std::vector<Osc> osc(partials.size());
    Buffer b = Render(seconds, [&](float t) {
        float v = 0;
        for (size_t k = 0; k < partials.size(); ++k) {
            float f = hz * partials[k].ratio;
            // Partials close to half the sample rate or above it are left out; past half they
            // would fold back as false lower tones.
            if (f < 0.45f * kRate)
                v += partials[k].gain * Hit(t, 0.0015f, partials[k].tau) * osc[k].Sine(f);
        }
        return v;
    });
    // Covers the last 35 percent: 0.26 s of a 0.75 s ring.
    FadeOut(b, 0.35f * static_cast<float>(seconds));  // a ring let go of, not cut off
    return b;
}

/// A short knock through resonances: a noise tick ringing a few band-pass filters.
struct Mode {
    float hz, q, gain;
};
Buffer Knock(const std::vector<Mode>& modes, float tickSeconds, double seconds, uint32_t seed) {
    Rng rng(seed);
    std::vector<Svf> f(modes.size());
    return Render(seconds, [&](float t) {
        // The noise falls linearly to nothing over the tick. After that the filters are fed zeros
        // and must still be called, because the ring is what remains in their state.
        float ex = t < tickSeconds ? rng.Signed() * (1 - t / tickSeconds) : 0.0f;
        float v = 0;
        for (size_t k = 0; k < modes.size(); ++k)
            v += modes[k].gain * f[k].Band(ex, modes[k].hz, modes[k].q);
        return v;
    });
}

/// A low body thump: a sine falling in pitch.
Buffer Thump(float fromHz, float toHz, float glide, float tau, double seconds,
             float attack = 0.002f) {
    Osc o;
    return Render(seconds, [&](float t) {
        // The oscillator gets a new frequency for each sample but keeps its phase, so the falling
        // pitch has no jumps.
        return Hit(t, attack, tau) * o.Sine(Glide(t, glide, fromHz, toHz));
    });
}

Buffer BowDraw() {
    Rng rng(11);
    Svf body1, body2, body3, string;
    OnePole drift;
    Osc pulses;
    float nextClick = 0.02f;
    const float length = 0.9f;
    return Render(length, [&](float t) {
        // Stick-slip of the string in the nock and of the limbs: click trains fast enough to
        // have a pitch, which wanders and climbs as the draw deepens, in creaking pulses.
        float ex = 0;
        if (t >= nextClick) {
            ex = rng.Range(0.5f, 1.0f);
            // Without drift the rate climbs from 75 to 150 clicks a second; halfway it is 112.5, a
            // gap of about 9 ms. The drift filter advances only on a click, not on each sample.
            float rate = Lerp(75, 150, t / length) * (1 + 2.5f * drift.Low(rng.Signed(), 4));
            // The floor of 30 keeps the divisor positive when drift pulls the rate down, and the
            // gap at most 1.15 / 30 s, about 38 ms.
            nextClick = t + rng.Range(0.85f, 1.15f) / std::max(30.0f, rate);
        }
        float creak = 0.9f * body1.Band(ex, 520 + 160 * t, 9) + 0.6f * body2.Band(ex, 1250, 10) +
                      0.3f * body3.Band(ex, 2400, 8);
        // Swings between 0.45 and 1, so the creak ebbs but does not stop; squaring makes the peaks
        // narrower than the lulls.
        float pulse = 0.45f + 0.55f * std::pow(0.5f + 0.5f * pulses.Sine(3.2f), 2.0f);
        float stretch = 0.05f * string.Band(rng.Signed(), Glide(t, length, 260, 640), 9);
        // Fades in over 0.15 s while the second factor grows from 0.75 to 1 at full draw.
        float swell = Clamp01(t / 0.15f) * (0.75f + 0.25f * t / length);
        return swell * (pulse * creak + stretch);
    });
}

Buffer BowRelease() {
    Pluck low(98, 0.85f, 21), high(197.5f, 0.6f, 22);
    Rng rng(23);
    Svf whip;
    Osc limb;
    return Render(0.75, [&](float t) {
        // The layers die away at different speeds: the air within some 20 ms, the thump after 45
        // ms, and the strings ring on longest.
        float twang = Hit(t, 0.002f, 0.2f) * (low.Next(0.997f) + 0.35f * high.Next(0.994f));
        float thump = 0.9f * Hit(t, 0.001f, 0.045f) * limb.Sine(Glide(t, 0.08f, 150, 60));
        float air = 0.5f * Hit(t, 0.0005f, 0.02f) * whip.High(rng.Signed(), 2500);
        return twang + thump + air;
    });
}

Buffer ArrowHit() {
    Buffer b = Thump(190, 55, 0.07f, 0.06f, 0.45);
    Add(b, Knock({{320, 6, 1.2f}, {760, 8, 0.6f}, {1800, 1.5f, 0.8f}}, 0.004f, 0.45, 31), 0, 1.6f);
    Osc shaft, wobble;
    // The shaft keeps quivering in the target for a moment.
    Add(b,
        Render(0.45,
               [&](float t) {
                   // The quiver moves the loudness between 0.1 and 1 of its level, 27 times a
                   // second.
                   return 0.18f * Hit(t, 0.004f, 0.11f) * (0.55f + 0.45f * wobble.Sine(27)) *
                          shaft.Sine(212);
               }),
        0);
    return b;
}

Buffer ArrowMiss() {
    Rng rng(41);
    Svf band, band2;
    const float flight = 0.5f;
    Buffer b = Render(0.95, [&](float t) {
        // The sine below is back at 0 when the flight ends, so switching to silence here makes no
        // click.
        if (t > flight)
            return 0.0f;
        float s = std::sin(kPi * t / flight);
        // From 260 Hz up to 1360 Hz at 0.25 s, and back to 260.
        float centre = 260 + 1100 * s * s;  // rises and falls as the arrow goes by
        float n = rng.Signed();
        return s * s * (band.Band(n, centre, 3) + 0.25f * band2.Band(n, centre * 2.3f, 5));
    });
    Buffer thud = Thump(120, 50, 0.06f, 0.05f, 0.3, 0.006f);
    Svf dull;
    Rng dirt(42);
    Add(thud,
        Render(
            0.3,
            [&](float t) { return 0.8f * Hit(t, 0.005f, 0.035f) * dull.Low(dirt.Signed(), 600); }),
        0);
    // Lands 60 ms after the flight has gone silent.
    Add(b, thud, Frames(0.56), 0.55f);
    return b;
}

Buffer HitDing() {
    Buffer b =
        Strike(1318.5f,
               {{1, 1, 0.32f}, {2, 0.3f, 0.2f}, {2.76f, 0.22f, 0.12f}, {5.4f, 0.08f, 0.05f}}, 0.75);
    Add(b, Knock({{4200, 2, 1}}, 0.002f, 0.05, 51), 0, 0.3f);
    return b;
}

Buffer HeadDing() {
    std::vector<Partial> bright = {
        {1, 1, 0.4f}, {2, 0.45f, 0.3f}, {3, 0.3f, 0.2f}, {4.1f, 0.2f, 0.12f}, {5.4f, 0.12f, 0.08f}};
    Buffer b = Strike(1975.5f, bright, 0.9);
    // A second strike 75 ms later, about a fourth higher (2637 / 1975.5 is close to 4 / 3), makes
    // this two notes where HitDing has one.
    Add(b, Strike(2637, bright, 0.85), Frames(0.075), 0.9f);
    Add(b, Knock({{6000, 2, 1}}, 0.002f, 0.05, 61), 0, 0.35f);
    return b;
}

Buffer BowReady() {
    // The nock settling against the string at full draw: a dry double click, then a faint glint.
    Buffer b = Knock({{2900, 5, 1}, {5600, 4, 0.5f}, {1100, 6, 0.5f}}, 0.0012f, 0.08, 56);
    Add(b, Knock({{3400, 6, 0.8f}, {1300, 6, 0.4f}}, 0.001f, 0.07, 57), Frames(0.028), 0.6f);
    Add(b, Strike(4186, {{1, 1, 0.09f}, {1.5f, 0.4f, 0.06f}}, 0.22), Frames(0.03), 0.12f);
    return b;
}

Buffer Splash() {
    Rng rng(71);
    Svf body, wash;
    Buffer b = Render(1.1, [&](float t) {
        float n = rng.Signed();
        return Hit(t, 0.004f, 0.16f) * body.Low(n, Glide(t, 0.45f, 7000, 600), 0.9f) +
               0.35f * Hit(t, 0.03f, 0.3f) * wash.Band(n, 1300, 0.8f);
    });
    // Droplets falling back: short rising blips, most of them early.
    for (int k = 0; k < 26; ++k) {
        float u = rng.Unit();
        // Squaring crowds the drops toward the start: u = 0.5 gives 0.27 s, though the range runs
        // to 0.91 s. They draw from the generator the render above has used, so changing its
        // length moves them all.
        float at = 0.06f + 0.85f * u * u;
        float f0 = rng.Range(650, 1900), tau = rng.Range(0.012f, 0.03f);
        Osc o;
        Buffer drop = Render(0.09, [&](float t) {
            return Hit(t, 0.001f, tau) * o.Sine(Glide(t, 0.03f, f0, f0 * 1.9f));
        });
        // Later drops are quieter, about 0.36 at 0.06 s down to 0.07 at 0.91 s; `at` stays below
        // 1.1, so the gain cannot turn negative.
        Add(b, drop, Frames(at), 0.35f * (1.1f - at));
    }
    return b;
}

Buffer Explosion() {
    Rng rng(81);
    Svf low, rumble, crackle;
    float brown = 0;
    Osc boom, punch;
    return Render(2.2, [&](float t) {
        float white = rng.Signed();
        // A leaky running sum of the noise, which favours low frequencies. The factor below 1
        // makes old samples fade, so the sum cannot drift away.
        brown = 0.985f * brown + 0.15f * white;
        float blast = Hit(t, 0.004f, 0.45f) * low.Low(brown, Glide(t, 1.4f, 4200, 140), 0.8f);
        float sub = 1.3f * Hit(t, 0.002f, 0.35f) * boom.Sine(Glide(t, 0.5f, 72, 27));
        // The punch that small speakers can play: a falling thump around 100 Hz.
        float thump = 1.6f * Hit(t, 0.003f, 0.22f) * punch.Sine(Glide(t, 0.22f, 170, 62));
        float tail = 0.5f * Hit(t, 0.08f, 0.8f) * rumble.Low(brown, 110);
        // The chance of a pop for each sample falls from 0.003 to 0 over the first second. The
        // second draw is made only when a pop occurs.
        float pop = rng.Unit() < 0.003f * (1 - Clamp01(t / 1.0f)) ? rng.Signed() : 0.0f;
        float sparks = 2.5f * crackle.Band(pop, 2600, 2);
        // The layers add up to well over 1; tanh bends them smoothly into -1..1 instead of
        // clipping, a sum of 1 coming out as 0.92.
        return std::tanh(1.6f * (blast + sub + thump + tail + sparks));
    });
}

/// Runs `process` over `raw` twice, keeping the second lap: filters then start the loop in the
/// state the loop's end leaves them, so there is no seam.
template <class F>
Buffer AroundTheLoop(const Buffer& raw, F process) {
    Buffer out(raw.size());
    // The second lap overwrites the first, so `process` must keep its state between laps and get
    // the same input in both.
    for (int lap = 0; lap < 2; ++lap) {
        for (size_t i = 0; i < raw.size(); ++i)
            out[i] = process(raw[i], i);
    }
    return out;
}

Buffer CreeperFuse() {
    Rng rng(91);
    // The noise is drawn beforehand so that both laps read the same samples; drawing inside the
    // lambda would give the second lap other noise, and the ends would no longer join.
    Buffer white(static_cast<size_t>(Frames(1.2))), grains(white.size()), pops(white.size());
    for (size_t i = 0; i < white.size(); ++i) {
        white[i] = rng.Signed();
        grains[i] = rng.Signed();
        pops[i] = rng.Unit() < 0.0025f ? rng.Signed() * 4 : 0.0f;
    }
    Svf hiss, fizz, spit;
    OnePole flutter;
    return AroundTheLoop(white, [&](float n, size_t i) {
        // The burning fuse: a bright hiss that flutters, with spits of sparks.
        float level = 0.65f + 2.2f * flutter.Low(grains[i], 18);
        float h = hiss.High(n, 3600, 0.9f) + 0.35f * fizz.Band(n, 7200, 2);
        // The floor of 0.2 keeps the hiss from dying out or changing sign when the flutter swings
        // low. The spits are added outside it, at their own level.
        return std::max(0.2f, level) * h + spit.Band(pops[i], 5200, 3);
    });
}

/// A voiced sound: a buzzing source through vowel formants that move over time.
struct Formants {
    // Centre frequencies of the three band filters in Voice, in Hz.
    float f1, f2, f3;
};
// `pitch` is a plain function pointer, so the lambdas passed in cannot capture anything; that is
// why callers repeat the length inside them, and both must be changed together. `breath` scales
// the noise, `fry` the roughness.
Buffer Voice(double seconds, uint32_t seed, float (*pitch)(float), Formants from, Formants to,
             float breath, float fry) {
    Rng rng(seed);
    Osc source, sub;
    Svf b1, b2, b3, air;
    OnePole wander;
    return Render(seconds, [&](float t) {
        float s = Clamp01(t / static_cast<float>(seconds));
        // Eases the vowel change in and out: a quarter of the way through, it has moved only 0.16
        // of the distance.
        float shaped = s * s * (3 - 2 * s);
        float jitter = 1 + 0.6f * wander.Low(rng.Signed(), 6);
        float f0 = pitch(t) * jitter;
        // The sine at half the pitch makes neighbouring cycles louder and softer in turn, which
        // roughens the voice; fry 0.45 swings the level between 0.55 and 1.45.
        float buzz = source.Saw(f0) * (1 + fry * sub.Sine(f0 * 0.5f)) + breath * rng.Signed();
        float v = b1.Band(buzz, Lerp(from.f1, to.f1, shaped), 5) +
                  0.6f * b2.Band(buzz, Lerp(from.f2, to.f2, shaped), 8) +
                  0.25f * b3.Band(buzz, Lerp(from.f3, to.f3, shaped), 10);
        return v + 0.2f * breath * air.Band(rng.Signed(), 1800, 1);
    });
}

Buffer Zombie() {
    Buffer b = Voice(
        1.4, 101, [](float t) { return 78 + 16 * std::sin(kPi * t / 1.4f); }, {360, 720, 2450},
        {640, 1040, 2500}, 0.25f, 0.45f);
    // The note length and the release, 1.05 + 0.33 s, fit in the 1.4 s rendered; a longer release
    // would be cut by the short end fade.
    for (size_t i = 0; i < b.size(); ++i)
        b[i] *= Adsr(TimeOf(static_cast<int>(i)), 1.05f, 0.28f, 0.2f, 0.8f, 0.33f);
    return b;
}

// Other calls of a zombie, so that a few of them never sound like one tape.
Buffer ZombieShort() {
    Buffer b = Voice(
        0.8, 103, [](float t) { return 96 - 22 * t; }, {520, 900, 2400}, {420, 760, 2300}, 0.35f,
        0.6f);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] *= Adsr(TimeOf(static_cast<int>(i)), 0.62f, 0.06f, 0.12f, 0.75f, 0.18f);
    return b;
}

Buffer ZombieMoan() {
    Buffer b = Voice(
        1.9, 107, [](float t) { return 70 + 12 * std::sin(kPi * t / 1.9f) + 5 * std::sin(9 * t); },
        {330, 680, 2300}, {560, 880, 2450}, 0.2f, 0.5f);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] *= Adsr(TimeOf(static_cast<int>(i)), 1.5f, 0.4f, 0.3f, 0.85f, 0.4f);
    return b;
}

Buffer ZombieDeath() {
    // A groan that breaks and falls away, ending in breath.
    Buffer b = Voice(
        1.3, 109, [](float t) { return Glide(t, 1.1f, 118, 52); }, {640, 1080, 2500},
        {300, 620, 2200}, 0.45f, 0.8f);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] *= Adsr(TimeOf(static_cast<int>(i)), 1.0f, 0.03f, 0.25f, 0.7f, 0.3f);
    return b;
}

Buffer Skeleton() {
    Rng rng(111);
    Buffer b(static_cast<size_t>(Frames(0.75)), 0.0f);
    float at = 0;
    // Clacks start before 0.62 s and last 0.09 s, so the last one ends inside the 0.75 s buffer.
    for (int k = 0; k < 14 && at < 0.62f; ++k) {
        float hz = rng.Range(1300, 3300);
        Buffer clack = Knock({{hz, 7, 1}, {hz * 0.46f, 5, 0.6f}, {rng.Range(850, 1300), 12, 0.4f}},
                             0.003f, 0.09, 112 + static_cast<uint32_t>(k));
        Add(b, clack, Frames(at), rng.Range(0.55f, 1.0f) * (1 - 0.5f * at));
        at += rng.Range(0.022f, 0.075f);
    }
    return b;
}

Buffer Pillager() {
    Rng rng(121);
    Osc source;
    Svf r1, r2, nasal, hum, air;
    OnePole warm;
    return Render(0.95, [&](float t) {
        // "hr": a breathy rolled r; then a closed-mouth "mm" that falls away.
        float f0 = t < 0.16f ? Lerp(132, 150, t / 0.16f) : Glide(t - 0.16f, 0.7f, 150, 104);
        float buzz = source.Pulse(f0, 0.3f);
        float n = rng.Signed();
        float roll = 0.6f + 0.4f * std::sin(2 * kPi * 27 * t);
        float hr = roll * (r1.Band(buzz, 480, 4) + 0.5f * r2.Band(buzz, 1350, 6)) +
                   0.4f * air.Band(n, 2200, 1.2f);
        float mm = 1.4f * nasal.Band(buzz, 260, 3) + 0.5f * warm.Low(buzz, 420) +
                   0.12f * hum.Band(buzz, 1050, 6);
        // Crossfades from "hr" to "mm" between 0.14 and 0.24 s. Both are computed throughout, so
        // the filters of the second are already ringing when it comes in.
        float x = Clamp01((t - 0.14f) / 0.1f);
        return Adsr(t, 0.72f, 0.04f, 0.1f, 0.85f, 0.2f) * Lerp(hr, mm, x);
    });
}

Buffer Enderman() {
    Osc carrier, mod, warble, second;
    Svf tone;
    Buffer b = Render(0.8, [&](float t) {
        // A warbling voice that bends up and back down.
        float f = (190 + 330 * std::sin(kPi * t / 0.8f)) * (1 + 0.07f * warble.Sine(11));
        float index = 2.2f * Hit(t, 0.3f, 0.5f);
        float v = carrier.Pm(f, index * mod.Sine(f * 1.5f)) + 0.5f * second.Sine(f * 2.014f);
        return Adsr(t, 0.6f, 0.2f, 0.25f, 0.75f, 0.2f) * tone.Low(v, 2600);
    });
    Osc drop, ring;
    // Then the "vwoop": a swoop down, roughened by a ring modulator.
    Add(b,
        Render(0.4,
               [&](float t) {
                   float f = Glide(t, 0.32f, 1100, 90);
                   return Adsr(t, 0.25f, 0.03f, 0.1f, 0.8f, 0.12f) * drop.Sine(f) *
                          (0.6f + 0.4f * ring.Sine(f * 0.51f));
               }),
        Frames(0.62), 0.9f);
    return b;
}

Buffer Teleport() {
    Rng rng(141);
    std::vector<Osc> partial(5);
    const float ratios[] = {1, 1.5f, 2.01f, 3.02f, 4};
    Svf sparkle;
    Osc shimmer;
    Buffer b = Render(0.9, [&](float t) {
        // Rises three octaves, 220 × 8 = 1760, and the top partial with it to 7040 Hz.
        float base = Glide(t, 0.6f, 220, 1760);
        float v = 0;
        for (size_t k = 0; k < partial.size(); ++k) {
            float f = base * ratios[k];
            if (f < 0.45f * kRate)
                v += partial[k].Sine(f) / static_cast<float>(k + 1);
        }
        v *= 0.75f + 0.25f * shimmer.Sine(31);
        v += 0.5f * sparkle.Band(rng.Signed(), base * 2.2f, 5);
        return Adsr(t, 0.55f, 0.05f, 0.4f, 0.8f, 0.25f) * v;
    });
    Osc pop;
    // The pop starts at 0.6 s, just as the rise arrives at its top.
    Add(b,
        Render(
            0.1,
            [&](float t) { return Hit(t, 0.001f, 0.02f) * pop.Sine(Glide(t, 0.04f, 1200, 2600)); }),
        Frames(0.6), 0.7f);
    return b;
}

Buffer StepWood() {
    Buffer b = Knock({{380, 30, 1}, {840, 30, 0.7f}, {1750, 20, 0.35f}}, 0.004f, 0.2, 151);
    for (float& v : b)
        v *= 6;  // the hollow plank rings over the heel's thump
    // Added after the scaling, so the factor of 6 does not raise the thump.
    Add(b, Thump(115, 80, 0.03f, 0.03f, 0.2), 0, 0.35f);
    return b;
}

Buffer StepGrass() {
    Rng rng(161);
    Svf band, top;
    auto rustle = [&](float start) {
        return Render(0.2, [&, start](float t) {
            // Negative until `start`, so a delayed rustle needs Hit to be silent for times below
            // 0.
            float local = t - start;
            float grain = rng.Unit() < 0.3f ? rng.Signed() : 0.0f;  // crushed blades
            return Hit(local, 0.01f, 0.03f) *
                   (band.Band(grain, 2600, 0.7f) + 0.4f * top.High(rng.Signed(), 6000));
        });
    };
    Buffer b = rustle(0);
    // The delay of 55 ms is inside the rustle, hence the offset 0. Generator and filters run on
    // from the first call, so the second rustle is not a copy.
    Add(b, rustle(0.055f), 0, 0.7f);
    return b;
}

Buffer StepStone() {
    Buffer b = Knock({{2500, 1.5f, 1}, {5200, 3, 0.4f}}, 0.0015f, 0.18, 171);
    Add(b, Thump(170, 95, 0.02f, 0.022f, 0.18), 0, 0.9f);
    Rng rng(172);
    Svf grit;
    Add(b,
        Render(0.18,
               [&](float t) {
                   float grain = rng.Unit() < 0.2f ? rng.Signed() : 0.0f;
                   return Hit(t, 0.002f, 0.035f) * grit.High(grain, 3200);
               }),
        Frames(0.004), 0.8f);
    return b;
}

Buffer UiClick() {
    Osc blip, body;
    Rng rng(181);
    Svf tick;
    return Render(0.07, [&](float t) {
        // Three layers: a falling blip, a steady body and a tick of noise gone within a few
        // milliseconds.
        return Hit(t, 0.0005f, 0.012f) * blip.Sine(Glide(t, 0.02f, 2100, 1500)) +
               0.3f * Hit(t, 0.001f, 0.01f) * body.Sine(620) +
               0.5f * Hit(t, 0.0002f, 0.003f) * tick.High(rng.Signed(), 4000);
    });
}

Buffer Coins() {
    Rng rng(191);
    std::vector<Partial> coin = {
        {1, 1, 0.22f}, {1.52f, 0.6f, 0.16f}, {2.35f, 0.4f, 0.11f}, {3.1f, 0.2f, 0.07f}};
    Buffer b(static_cast<size_t>(Frames(0.8)), 0.0f);
    // Uneven gaps sound like coins falling rather than a beat. The last strike ends at 0.27 + 0.5
    // = 0.77 s, inside the 0.8 s buffer.
    const float at[] = {0, 0.085f, 0.19f, 0.27f};
    for (size_t k = 0; k < 4; ++k) {
        Add(b, Strike(rng.Range(2100, 2900), coin, 0.5), Frames(at[k]), k == 3 ? 0.8f : 1.0f);
        Add(b, Knock({{5500, 2, 1}}, 0.0015f, 0.04, 192 + static_cast<uint32_t>(k)), Frames(at[k]),
            0.25f);
    }
    return b;
}

Buffer Equip() {
    Rng rng(201);
    Svf swish;
    Buffer b = Render(0.55, [&](float t) {
        // The sine below completes its half wave at 0.16 s, so the swish has already faded to 0.
        if (t > 0.16f)
            return 0.0f;
        float s = std::sin(kPi * t / 0.16f);
        return 0.5f * s * s * swish.Band(rng.Signed(), Glide(t, 0.16f, 900, 3200), 1.5f);
    });
    std::vector<Partial> plate = {
        {1, 1, 0.16f}, {2.32f, 0.5f, 0.1f}, {4.25f, 0.3f, 0.06f}, {6.63f, 0.15f, 0.04f}};
    Add(b, Strike(620, plate, 0.4), Frames(0.12));
    Add(b, Knock({{3000, 1.5f, 1}}, 0.002f, 0.03, 202), Frames(0.12), 0.4f);
    // A second, higher and softer strike; 0.25 + 0.3 s ends with the 0.55 s buffer.
    Add(b, Strike(1120, plate, 0.3), Frames(0.25), 0.45f);
    return b;
}

}  // namespace

// Built on the first call and shared by later ones. Entries hold functions, so nothing is rendered
// until a caller runs one. The flag is true for the music and for the creeper fuse, which
// AroundTheLoop makes seamless; the other effects end in a fade and would dip if repeated.
const std::vector<Sound>& AllSounds() {
    static const std::vector<Sound> sounds = {
        {"bow_draw", BowDraw, -4, false},
        {"bow_release", BowRelease, -2, false},
        {"arrow_hit", ArrowHit, -2, false},
        {"arrow_miss", ArrowMiss, -4, false},
        {"hit_ding", HitDing, -4, false},
        {"head_ding", HeadDing, -3, false},
        {"bow_ready", BowReady, -6, false},
        {"splash", Splash, -3, false},
        {"explosion", Explosion, -1.2f, false},
        {"creeper_fuse", CreeperFuse, -6, true},
        {"zombie", Zombie, -3, false},
        {"zombie_short", ZombieShort, -3, false},
        {"zombie_moan", ZombieMoan, -3, false},
        {"zombie_death", ZombieDeath, -3, false},
        {"skeleton", Skeleton, -4, false},
        {"pillager", Pillager, -3, false},
        {"enderman", Enderman, -3, false},
        {"teleport", Teleport, -4, false},
        {"step_wood", StepWood, -8, false},
        {"step_grass", StepGrass, -9, false},
        {"step_stone", StepStone, -8, false},
        {"ui_click", UiClick, -8, false},
        {"coins", Coins, -5, false},
        {"equip", Equip, -4, false},
        {"music_band1", MusicBand1, -3, true},
        {"music_band2", MusicBand2, -3, true},
        {"music_band3", MusicBand3, -3, true},
        {"music_band4", MusicBand4, -3, true},
        {"music_band5", MusicBand5, -3, true},
        {"music_band6", MusicBand6, -3, true},
    };
    return sounds;
}

}  // namespace soundgen
