// Seeded generator shared by the whole run.
#include "platform/core/Random.h"

#include <chrono>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace bb {
namespace {
// Holds one lazily created generator and draws numbers, points and rotations from it. Every Random
// draw advances the same engine, so adding or removing one shifts all later results. SideRandom
// keeps its own state and leaves that sequence alone.
struct RandomState {
    uint64_t seed =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Members initialise in declaration order, so seed must stay above engine.
    std::mt19937_64 engine{seed};
};
RandomState& State() {
    static RandomState state;
    return state;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    State().seed = seed;
    State().engine.seed(seed);
}

uint64_t Random::CurrentSeed() {
    return State().seed;
}
std::mt19937_64& Random::Engine() {
    return State().engine;
}

int Random::Range(int min, int max) {
    // An empty range returns without drawing, so the sequence does not advance.
    if (max <= min)
        return min;
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(State().engine);
}

float Random::Range(float min, float max) {
    if (max <= min)
        return min;
    // Draw on a closed grid so that both ends can come up.
    constexpr uint64_t kSteps = (1ull << 24);
    std::uniform_int_distribution<uint64_t> dist(0, kSteps);
    double t = static_cast<double>(dist(State().engine)) / static_cast<double>(kSteps);
    return static_cast<float>(min + (max - min) * t);
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        // Points outside the sphere are rejected, which keeps the density even but makes the
        // number of draws vary.
        Vec3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f)
            return v;
    }
}

Quat Random::Rotation() {
    // Shoemake's method: three uniform numbers give a uniform unit quaternion.
    const float u = Value();
    const float a = glm::two_pi<float>() * Value();
    const float b = glm::two_pi<float>() * Value();
    const float s = std::sqrt(1 - u);
    const float t = std::sqrt(u);
    // The squares of s and t add up to 1, so the quaternion already has unit length.
    return Quat(s * std::sin(a), s * std::cos(a), t * std::sin(b), t * std::cos(b));
}

float SideRandom::Value() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly; the largest result is 1 - 2^-24, so 1 never comes up.
    return float(z >> 40) / float(1ull << 24);
}

}  // namespace bb
