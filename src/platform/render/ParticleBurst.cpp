// Particle bursts: emission, motion under gravity and drag, and self-destruction.
#include "platform/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"

namespace bb {

// Throws out cubes in a cone, moves them each frame and drops those whose age has reached their
// life. Emit appends to particles_, so bursts may overlap; Update moves the particles, erases the
// old ones, starts repeats and last asks for the object's destruction. The drawing side reads the
// particles along with SizeNow and RotationNow, which work from age alone. scale_ is shared: the
// latest Emit sets it, and Update applies it to gravity for every particle in flight.
BB_REFLECT(ParticleBurst) {
    r.Field("count", &ParticleBurst::count);
    r.Field("colors", &ParticleBurst::colors);
    r.Field("speed", &ParticleBurst::speed);
    r.Field("speedJitter", &ParticleBurst::speedJitter);
    r.Field("size", &ParticleBurst::size);
    r.Field("sizeJitter", &ParticleBurst::sizeJitter);
    r.Field("lifetime", &ParticleBurst::lifetime);
    r.Field("gravity", &ParticleBurst::gravity);
    r.Field("drag", &ParticleBurst::drag);
    r.Field("direction", &ParticleBurst::direction);
    r.Field("spread", &ParticleBurst::spread);
    r.Field("startRadius", &ParticleBurst::startRadius);
    r.Field("glow", &ParticleBurst::glow);
    r.Field("destroyWhenDone", &ParticleBurst::destroyWhenDone);
    r.Field("emitOnEnable", &ParticleBurst::emitOnEnable);
    r.Field("repeatEvery", &ParticleBurst::repeatEvery);
    r.Field("shrinkWithin", &ParticleBurst::shrinkWithin);
    r.Op("Emit", &ParticleBurst::Emit);
}

// Effects draw from their own generator, so that how many particles fly never changes the
// game's random sequence.
float ParticleBurst::NextRandom() {
    return rng_.Value();
}

// Restarts the repeat interval but keeps particles still in flight from before.
void ParticleBurst::OnEnable() {
    sinceEmit_ = 0;
    if (emitOnEnable)
        Emit();
}

void ParticleBurst::Emit() {
    // Seeds once per object, so a later burst carries on the random sequence instead of repeating
    // the first one.
    if (!seeded_)
        rng_ = SideRandom::ForObject(InstanceId());
    seeded_ = true;
    emitted_ = true;
    const Transform& t = GetTransform();
    Vec3 origin = t.Position();
    scale_ = 1;
    if (Camera* eye = shrinkWithin > 0 ? Camera::Main() : nullptr) {
        // An arrow striking the cover beside the eye would otherwise fill the view with cubes.
        const float away = Math::Distance(origin, eye->GetTransform().Position());
        // With shrinkWithin 4 and the eye 1 unit away the scale is 0.25; the floor of 0.02 keeps a
        // burst right at the eye from shrinking to nothing.
        scale_ = Math::Clamp(away / shrinkWithin, 0.02f, 1.0f);
    }
    const float spreadTo = startRadius * scale_;
    Vec3 axis = Math::Normalized(t.TransformDirection(direction));
    if (axis == Vec3(0))
        axis = Math::Up;
    // The up hint must not be parallel to the axis, or the rotation has no defined roll; a nearly
    // vertical axis takes Forward instead.
    Quat toAxis = Math::LookRotation(axis, std::abs(axis.y) > 0.99f ? Math::Forward : Math::Up);
    // A spread of 180 gives -1, so z runs from 1 to -1 over the whole sphere; 60 gives 0.5, so z
    // stays within 0.5 to 1.
    float cosMax = std::cos(Math::Clamp(spread, 0.0f, 180.0f) * Math::Deg2Rad);
    for (int i = 0; i < std::max(count, 0); ++i) {
        // A direction spread evenly over the cone's cap around +Z, then turned onto the axis.
        float z = 1.0f - NextRandom() * (1.0f - cosMax);
        float phi = NextRandom() * 2.0f * Math::Pi;
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        Vec3 dir = toAxis * Vec3(r * std::cos(phi), r * std::sin(phi), z);
        Particle p;
        p.velocity = dir * speed * scale_ * (1.0f + speedJitter * (NextRandom() * 2.0f - 1.0f));
        p.position = origin + dir * spreadTo * NextRandom();
        // The small offset keeps three draws of exactly 0.5 from giving a zero axis.
        p.spinAxis =
            Math::Normalized(Vec3(NextRandom() - 0.5f, NextRandom() - 0.5f, NextRandom() - 0.5f) +
                             Vec3(0, 0, 0.01f));
        p.spin = (NextRandom() * 2.0f - 1.0f) * 360.0f;
        p.age = 0;
        p.life = std::max(lifetime, 0.01f) * (0.6f + 0.4f * NextRandom());
        p.size = size * scale_ * (1.0f + sizeJitter * (NextRandom() * 2.0f - 1.0f));
        // The min keeps the index on the last colour should the product round up to the size.
        p.color =
            colors.empty()
                ? Color()
                : colors[std::min(colors.size() - 1, size_t(NextRandom() * float(colors.size())))];
        particles_.push_back(p);
    }
}

// Leaves emitted_ alone, so still particles by themselves never start self-destruction. Update
// applies gravity to them too: they hold their place only with gravity 0 or when placed anew each
// frame.
void ParticleBurst::PlaceStill(const std::vector<Vec3>& points, float edge, const Color& color,
                               bool add) {
    if (!add)
        particles_.clear();
    for (const Vec3& at : points) {
        Particle p;
        p.position = at;
        p.velocity = Vec3(0);
        p.spinAxis = Math::Up;
        p.spin = 0;
        p.age = 0;
        p.life = 1e9f;
        p.size = edge;
        p.color = color;
        particles_.push_back(p);
    }
}

bool ParticleBurst::Sounding() const {
    // An effect's sound often outlasts its sparks (a blast's rumble); it goes when both are done.
    for (const AudioSource* source : GetGameObject().GetComponents<AudioSource>()) {
        if (source->IsPlaying())
            return true;
    }
    return false;
}

void ParticleBurst::Update() {
    float dt = Time::DeltaTime();
    // The floor matters on a long frame: once drag * dt passes 1, a negative factor would turn the
    // particles back.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * scale_ * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
    if (repeatEvery > 0) {
        sinceEmit_ += dt;
        // Catches up after a long frame: with repeatEvery 0.5 and 1.2 seconds gathered it emits
        // twice and carries 0.2 over.
        for (; sinceEmit_ >= repeatEvery; sinceEmit_ -= repeatEvery)
            Emit();
    }
    // emitted_ keeps an object that is still waiting for its first burst from being destroyed for
    // having no particles.
    if (emitted_ && particles_.empty() && destroyWhenDone && !GetGameObject().DestroyRequested() &&
        !Sounding())
        Destroy(&GetGameObject());
}

// At three quarters of its life a particle of size 0.2 measures 0.1. A life of zero counts as over
// and gives 0.
float ParticleBurst::SizeNow(const Particle& p) {
    float t = p.life > 0 ? p.age / p.life : 1.0f;
    return t < 0.5f ? p.size : p.size * std::max(0.0f, 1.0f - (t - 0.5f) * 2.0f);
}

Quat ParticleBurst::RotationNow(const Particle& p) {
    return Math::AngleAxis(p.spin * p.age, p.spinAxis);
}

}  // namespace bb
