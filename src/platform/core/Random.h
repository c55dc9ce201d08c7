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

/// A small generator of an object's own (split-mix steps), for effects and sounds: drawing from
/// it never changes the run's sequence, so what is shown or heard cannot alter play.
class SideRandom {
  public:
    /// Seeded from an object's instance id, so each object draws its own sequence.
    static SideRandom ForObject(uint64_t instanceId) {
        return SideRandom(instanceId * 0x2545f4914f6cdd1dull + 1);
    }
    explicit SideRandom(uint64_t seed = 0) : state_(seed) {}
    /// A fraction in [0, 1).
    float Value();
    /// A fraction in [min, max).
    float Range(float min, float max) { return min + (max - min) * Value(); }

  private:
    uint64_t state_;
};

}  // namespace bb
