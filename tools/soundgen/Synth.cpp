// Oscillators, filters, finishing and WAV writing.
#include "Synth.h"

#include <algorithm>
#include <cstdio>

namespace soundgen {
namespace {

// Smooths a jump at phase 0 over one sample on either side; t is the phase in 0..1 and dt the
// phase step per sample. At t = 0 it returns -1, which brings a pulse rising from -1 to 1 to its
// midpoint, 0.
float PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1);
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return static_cast<float>(t * t + t + t + 1);
    }
    return 0;
}

void Normalize(Buffer& b, float peakDb) {
    // A silent buffer is left alone, since the gain would divide by zero.
    float peak = Peak(b);
    if (peak <= 0)
        return;
    float gain = std::pow(10.0f, peakDb / 20) / peak;
    for (float& s : b)
        s *= gain;
}

}  // namespace

float Adsr(float t, float length, float a, float d, float s, float r) {
    if (t < 0)
        return 0;
    float level;
    if (t < a)
        level = t / a;
    else if (t < a + d)
        level = Lerp(1, s, (t - a) / d);
    else
        level = s;
    if (t > length) {
        // The release starts from the level reached at `length`, so short notes do not jump. With
        // a = 0.006, d = 0.09, s = 0.6 and length 0.051, decay is halfway and the fade starts at
        // 0.8.
        float held = length < a ? length / a : (length < a + d ? Lerp(1, s, (length - a) / d) : s);
        return std::max(0.0f, held * (1 - (t - length) / r));
    }
    return level;
}

float NoteHz(int midi) {
    // Note 69 is 440 Hz and 12 notes double it, so 81 is 880 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12);
}

// Returns the phase before the step, so a new oscillator starts at 0; subtracting the floor keeps
// the stored phase a fraction of a cycle.
float Osc::Advance(float hz) {
    float p = static_cast<float>(phase);
    phase += hz / kRate;
    phase -= std::floor(phase);
    return p;
}

float Osc::Sine(float hz) {
    return std::sin(2 * kPi * Advance(hz));
}

float Osc::Pm(float hz, float mod) {
    return std::sin(2 * kPi * Advance(hz) + mod);
}

float Osc::Saw(float hz) {
    double dt = hz / kRate;
    double p = Advance(hz);
    return static_cast<float>(2 * p - 1) - PolyBlep(p, dt);
}

float Osc::Pulse(float hz, float duty) {
    double dt = hz / kRate;
    double p = Advance(hz);
    float v = p < duty ? 1.0f : -1.0f;
    // Shifts the phase so that the falling edge, at p = duty, lands on 0, where PolyBlep expects a
    // jump.
    double q = p + 1 - duty;
    v += PolyBlep(p, dt);
    v -= PolyBlep(q - std::floor(q), dt);
    return v;
}

float Osc::Triangle(float hz) {
    // Runs from 1 at phase 0 to -1 at 0.5 and back. It has corners but no jumps, so no PolyBlep is
    // applied.
    return 4 * std::fabs(Advance(hz) - 0.5f) - 1;
}

Svf::Out Svf::Run(float x, float cutoffHz, float q) {
    // The tangent below grows without bound towards half the sample rate, hence the ceiling of
    // 0.45 * kRate.
    float fc = std::clamp(cutoffHz, 10.0f, 0.45f * kRate);
    float g = std::tan(kPi * fc / kRate);
    float k = 1 / std::max(q, 0.05f);
    float a1 = 1 / (1 + g * (g + k));
    float a2 = g * a1;
    float a3 = g * a2;
    float v3 = x - ic2_;
    float v1 = a1 * ic1_ + a2 * v3;
    float v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, v1, x - k * v1 - v2};
}

float OnePole::Low(float x, float hz) {
    float a = 1 - std::exp(-2 * kPi * hz / kRate);
    y_ += a * (x - y_);
    return y_;
}

Pluck::Pluck(float hz, float brightness, uint32_t seed) {
    Rng rng(seed);
    // One period of noise: 440 Hz gives 50 samples. At least two are needed for Next to average
    // neighbours.
    line_.resize(static_cast<size_t>(std::max(2.0f, std::round(kRate / hz))));
    OnePole tone;
    for (float& s : line_)
        s = tone.Low(rng.Signed(), 300 + 8000 * brightness);
}

float Pluck::Next(float decay) {
    size_t next = (at_ + 1) % line_.size();
    float out = line_[at_];
    // Averaging neighbours dulls the tone a little more each time round the line.
    line_[at_] = decay * 0.5f * (out + line_[next]);
    at_ = next;
    return out;
}

void Add(Buffer& dst, const Buffer& src, int at, float gain, bool wrap) {
    // Growing first means the modulo below never wraps in this mode. When wrapping, dst must not
    // be empty: 20 frames added at 90 into 100 put the last 10 at the start.
    if (!wrap && at + src.size() > dst.size())
        dst.resize(static_cast<size_t>(at) + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[(static_cast<size_t>(at) + i) % dst.size()] += gain * src[i];
}

float Peak(const Buffer& b) {
    float peak = 0;
    for (float s : b)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

void FinishEffect(Buffer& b, float peakDb) {
    OnePole dc;
    for (float& s : b)
        s = dc.High(s, 20);
    // Clips shorter than a fade shorten the fade instead of indexing outside the buffer.
    int in = std::min<int>(Frames(0.001), static_cast<int>(b.size()));
    int out = std::min<int>(Frames(0.012), static_cast<int>(b.size()));
    for (int i = 0; i < in; ++i)
        b[static_cast<size_t>(i)] *= static_cast<float>(i) / in;
    for (int i = 0; i < out; ++i)
        b[b.size() - 1 - static_cast<size_t>(i)] *= static_cast<float>(i) / out;
    // Comes last because the filter and fades change the peak.
    Normalize(b, peakDb);
}

void FinishLoop(Buffer& b, float peakDb) {
    OnePole dc;
    for (float s : b)
        dc.High(s, 20);  // a lap to settle, so the second lap starts where the first ended
    for (float& s : b)
        s = dc.High(s, 20);
    Normalize(b, peakDb);
}

bool WriteWav(const std::string& path, const Buffer& b) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // Writes the low byte first, as WAV requires, whatever the machine's byte order.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
    };
    uint32_t data = static_cast<uint32_t>(b.size() * 2);
    std::fputs("RIFF", f);
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes - 8 = 36, plus the samples.
    put(36 + data, 4);
    std::fputs("WAVEfmt ", f);
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(kRate, 4);
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    std::fputs("data", f);
    put(data, 4);
    for (float s : b) {
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))), 2);
    }
    return std::fclose(f) == 0;
}

}  // namespace soundgen
