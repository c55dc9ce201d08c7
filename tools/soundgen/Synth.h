// Building blocks of the sound generator: oscillators, noise, envelopes, filters and WAV output.
// Everything is deterministic: noise comes from seeded generators, never from the clock.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;
using Buffer = std::vector<float>;

inline int Frames(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}
inline float TimeOf(int frame) {
    return static_cast<float>(frame) / kRate;
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Clamp01(float t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}
/// Exponential glide from `from` to `to` over `seconds` (held after).
inline float Glide(float t, float seconds, float from, float to) {
    return from * std::pow(to / from, Clamp01(t / seconds));
}
/// Linear rise over `attack`, then exponential fall with time constant `tau`.
inline float Hit(float t, float attack, float tau) {
    if (t < 0)
        return 0;
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / tau);
}
/// Attack, decay to sustain, hold until `length`, release to silence.
float Adsr(float t, float length, float a, float d, float s, float r);
float NoteHz(int midi);

/// xorshift: small, fast and the same on every machine.
class Rng {
  public:
    explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
    float Signed() { return 2 * Unit() - 1; }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

  private:
    uint32_t state_;
};

/// A phase accumulator; each call advances one sample at the given frequency. The pulse and
/// saw are band-limited (polyBLEP) so that high notes do not alias at 22 kHz.
class Osc {
  public:
    float Sine(float hz);
    float Saw(float hz);
    float Pulse(float hz, float duty);
    float Triangle(float hz);
    /// Phase modulation: a sine whose phase is pushed by `mod` (radians).
    float Pm(float hz, float mod);
    double phase = 0;

  private:
    float Advance(float hz);
};

/// State-variable filter (topology-preserving form): stable while cutoff moves every sample.
class Svf {
  public:
    struct Out {
        float low, band, high;
    };
    Out Run(float x, float cutoffHz, float q);
    float Low(float x, float hz, float q = 0.707f) { return Run(x, hz, q).low; }
    float Band(float x, float hz, float q) { return Run(x, hz, q).band; }
    float High(float x, float hz, float q = 0.707f) { return Run(x, hz, q).high; }

  private:
    float ic1_ = 0, ic2_ = 0;
};

class OnePole {
  public:
    float Low(float x, float hz);
    float High(float x, float hz) { return x - Low(x, hz); }

  private:
    float y_ = 0;
};

/// A plucked string (Karplus-Strong). `brightness` 0..1 shapes the pluck's noise burst.
class Pluck {
  public:
    Pluck(float hz, float brightness, uint32_t seed);
    /// The next sample; `decay` just under 1 sets how long the string rings.
    float Next(float decay);

  private:
    std::vector<float> line_;
    size_t at_ = 0;
};

/// Adds `src` × gain into `dst` from frame `at`; past the end it grows `dst`, or wraps to the
/// start when `wrap` (how a loop's ringing tail sounds on its next pass).
void Add(Buffer& dst, const Buffer& src, int at, float gain = 1, bool wrap = false);
float Peak(const Buffer& b);
/// Effect finish: DC removed, edges faded, peak set to `peakDb`.
void FinishEffect(Buffer& b, float peakDb);
/// Loop finish: the same, with every filter run around the loop so the seam stays seamless.
void FinishLoop(Buffer& b, float peakDb);
/// Writes 16-bit mono PCM at kRate. False when the file cannot be written.
bool WriteWav(const std::string& path, const Buffer& b);

}  // namespace soundgen
