// Particle bursts: emitted on creation, thrown, pulled by gravity, gone with their object.
#include <gtest/gtest.h>

#include "BuildPaths.h"
#include "platform/core/Assets.h"
#include "platform/render/ParticleBurst.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {
namespace {

// Follows particle bursts from emission to the removal of their object. Settings are filled in on
// a component before it is attached, because attaching it emits the particles at once. Tests read
// the particles before any frame for launch state, then step the engine for motion and cleanup. A
// Ref tells when the object is gone, after which the raw component pointer must not be used.
TEST(ParticleBurstTest, EmitsOnCreationFallsAndDestroysItsObjectWhenDone) {
    Engine engine;
    GameObject* go = engine.CreateObject("Burst");
    go->GetTransform().SetPosition(Vec3(5, 10, 0));
    auto burst = std::make_unique<ParticleBurst>();
    burst->count = 25;
    burst->lifetime = 0.5f;
    burst->gravity = 20;
    burst->drag = 0;
    burst->speed = 2;
    auto* b = static_cast<ParticleBurst*>(go->AddComponent(std::move(burst)));
    ASSERT_EQ(b->Particles().size(), 25u);
    for (const auto& p : b->Particles())
        EXPECT_LT(glm::distance(p.position, Vec3(5, 10, 0)), 0.11f);
    // Launch speeds may differ between particles, so each is compared with its own start: gravity
    // 20 over 0.1 s takes off 2.0, with drag at 0. The matching indices rely on none expiring in
    // that frame, well within the 0.5 s lifetime.
    std::vector<float> startVy;
    for (const auto& p : b->Particles())
        startVy.push_back(p.velocity.y);
    Ref<GameObject> ref(go);
    engine.RunOneFrame(0.1);
    ASSERT_FALSE(b->Particles().empty());
    for (size_t i = 0; i < b->Particles().size(); ++i)
        EXPECT_NEAR(b->Particles()[i].velocity.y, startVy[i] - 2.0f, 1e-3) << "gravity";
    // With the frame above, this reaches up to 0.7 s, past the 0.5 s lifetime.
    for (int i = 0; i < 6 && ref; ++i)
        engine.RunOneFrame(0.1);
    EXPECT_FALSE(ref) << "the burst's object outlives its particles";
}

// No frame runs here, so gravity has not yet bent the velocities away from their launch
// directions; the extra 0.01 degree allows for rounding.
TEST(ParticleBurstTest, ConeSpreadKeepsDirectionsInsideIt) {
    Engine engine;
    GameObject* go = engine.CreateObject("Splash");
    auto burst = std::make_unique<ParticleBurst>();
    burst->count = 200;
    burst->spread = 20;
    burst->direction = Vec3(0, 1, 0);
    burst->speedJitter = 0;
    auto* b = static_cast<ParticleBurst*>(go->AddComponent(std::move(burst)));
    for (const auto& p : b->Particles())
        EXPECT_LE(Math::Angle(p.velocity, Vec3(0, 1, 0)), 20.01f);
}

TEST(ParticleBurstTest, EffectPrefabsBurstAndCleanUp) {
    Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
    Engine engine;
    for (const char* name :
         {"PuffEffect", "HitEffect", "SplashEffect", "ExplosionEffect", "TeleportEffect"}) {
        GameObject* prefab = engine.Loader().Prefab(name);
        ASSERT_NE(prefab, nullptr) << name;
        GameObject* fx = engine.Instantiate(*prefab, Vec3(0, 2, 0), Quat(1, 0, 0, 0));
        auto* b = fx->GetComponent<ParticleBurst>();
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(int(b->Particles().size()), b->count) << name;
        Ref<GameObject> ref(fx);
        // At most 200 frames, about 3.3 s, so an effect that never ends fails the check instead of
        // hanging the test.
        for (int i = 0; i < 200 && ref; ++i)
            engine.RunOneFrame(1.0 / 60);
        EXPECT_FALSE(ref) << name << " never went away";
    }
}

}  // namespace
}  // namespace bb::test
