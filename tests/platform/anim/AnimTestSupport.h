// Shared setup for animation tests: an engine on the animation fixtures and a one-armed dummy.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/scene/Engine.h"

namespace bb::test {

/// Counts the operations that clip events call on it.
class AnimEventProbe : public Behaviour {
    BB_COMPONENT(AnimEventProbe, Behaviour)
  public:
    int pings = 0;
    int pingWiths = 0;
    int lastArg = 0;
    void Ping() { ++pings; }
    void PingWith(int v) {
        ++pingWiths;
        lastArg = v;
    }
};

/// Takes root motion itself and records what it was given.
class AnimRootProbe : public Behaviour, public RootMotionReceiver {
    BB_COMPONENT(AnimRootProbe, Behaviour)
  public:
    std::vector<Vec3> deltas;
    void OnAnimatorMove(Animator& animator) override { deltas.push_back(animator.DeltaPosition()); }
};

class AnimTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    /// An object "Dummy" with a child "Arm" (at rest turned 10 degrees about Z) and an animator.
    Animator* MakeDummy(const std::string& controller, const std::string& name = "Dummy");
    Transform& Arm(Animator* a) { return *a->GetTransform().Find("Arm"); }
    /// Runs whole engine frames, so the animation system does the updates.
    void Frames(int n, double dt);

    std::unique_ptr<Engine> engine;
};

/// Angle of a rotation about the X axis in degrees (for parts that only pitch).
float PitchOf(const Quat& q);

}  // namespace bb::test
