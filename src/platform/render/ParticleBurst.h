// A burst of small cubes thrown out when its object appears: puffs, hits, splashes, explosions.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/scene/Component.h"

namespace bb {

/// Emits `count` particles from its object's position each time it is enabled. With
/// destroyWhenDone its object destroys itself once the last particle has faded and its sounds
/// have ended.
class ParticleBurst : public Behaviour {
    BB_COMPONENT(ParticleBurst, Behaviour)
  public:
    int count = 12;
    std::vector<Color> colors{Color(1, 1, 1, 1)};  // each particle picks one
    float speed = 3;                               // units per second at launch
    float speedJitter = 0.5f;                      // share of the speed varied at random
    float size = 0.15f;                            // edge of the cube, units
    float sizeJitter = 0.3f;
    float lifetime = 0.8f;     // seconds; each particle lives 60–100 % of it
    float gravity = 9.81f;     // downward acceleration, units/s² (negative rises)
    float drag = 1.5f;         // share of velocity lost per second
    Vec3 direction{0, 1, 0};   // centre of the cone of launch (the object's space)
    float spread = 180;        // half-angle of the cone in degrees (180: every way)
    float startRadius = 0.1f;  // particles start within this distance of the object
    bool glow = false;         // lit by itself (fire, magic)
    bool destroyWhenDone = true;
    bool emitOnEnable = true;
    /// Seconds between further bursts while the object stays shown; 0 bursts once.
    float repeatEvery = 0;
    /// Nearer the main camera than this, a burst shrinks with its distance (size, spread, speed
    /// and rise alike), so it covers no more of the view than it would from here; 0: never.
    float shrinkWithin = 0;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        Vec3 spinAxis;
        float spin;  // degrees per second
        float age;
        float life;
        float size;
        Color color;
    };

    void OnEnable() override;
    void Update() override;
    /// Throws out `count` more particles now.
    void Emit();
    /// Replaces the particles with still ones at `points` (a marker drawn anew each frame), or
    /// adds them to those there when `add`.
    void PlaceStill(const std::vector<Vec3>& points, float edge, const Color& color,
                    bool add = false);
    const std::vector<Particle>& Particles() const { return particles_; }
    /// Current size of a particle: it shrinks away over its last half of life.
    static float SizeNow(const Particle& p);
    static Quat RotationNow(const Particle& p);

  private:
    float NextRandom();
    bool Sounding() const;
    std::vector<Particle> particles_;
    SideRandom rng_;
    bool seeded_ = false;
    bool emitted_ = false;
    float sinceEmit_ = 0;
    float scale_ = 1;  // of the latest burst, from shrinkWithin
};

}  // namespace bb
