// Fixture engine, dummy model and the probe components of the animation tests.
#include "platform/anim/AnimTestSupport.h"

#include <cmath>

#include "BuildPaths.h"
#include "platform/core/Assets.h"

namespace bb::test {

// Prepares what the animation tests share: probe components whose operations clip events call by
// name, an engine on the fixture assets, and a dummy with one arm. The asset root is set before
// the engine is created and restored only after the engine is gone, so the engine never runs on
// the wrong files.
BB_REFLECT(AnimEventProbe) {
    r.Op("Ping", &AnimEventProbe::Ping);
    r.Op("PingWith", &AnimEventProbe::PingWith);
}

BB_REFLECT(AnimRootProbe) {}

void AnimTest::SetUp() {
    Assets::SetRoot(std::string(BLOCKBOW_TEST_FIXTURES) + "/anim");
    engine = std::make_unique<Engine>();
}

void AnimTest::TearDown() {
    engine.reset();
    Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
}

Animator* AnimTest::MakeDummy(const std::string& controller, const std::string& name) {
    GameObject* root = engine->CreateObject(name);
    GameObject* arm = engine->CreateObject("Arm");
    arm->GetTransform().SetParent(&root->GetTransform(), false);
    arm->GetTransform().SetLocalPosition(Vec3(0.4f, 1.5f, 0));
    arm->GetTransform().SetLocalEulerAngles(Vec3(0, 0, 10));
    auto* a = root->AddComponent<Animator>();
    a->controller = controller;
    return a;
}

void AnimTest::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i)
        engine->RunOneFrame(dt);
}

float PitchOf(const Quat& q) {
    // Turns the forward axis and measures its tilt: a pitch of 90 degrees gives (0, -1, 0), and
    // atan2(1, 0) is 90 again.
    Vec3 f = q * Vec3(0, 0, 1);
    return std::atan2(-f.y, f.z) * Math::Rad2Deg;
}

}  // namespace bb::test
