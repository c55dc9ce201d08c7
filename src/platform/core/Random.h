// The run's one seeded random generator.
#pragma once

#include <cstdint>
#include <random>

#include "platform/core/Math.h"

namespace bb {

/// One generator per run: seeded from the command line or the clock.
class Random {
  public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed();
    /// Whole numbers in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    /// Fractions in [min, max], both ends included.
    static float Range(float min, float max);
    /// A fraction in [0, 1].
    static float Value();
    static Vec3 InsideUnitSphere();
    /// A rotation drawn uniformly over all orientations.
    static Quat Rotation();
    static std::mt19937_64& Engine();
};

}  // namespace bb
