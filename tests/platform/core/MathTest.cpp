// World conventions (left-handed, Y up, Z X Y Euler order) and the random ranges.
#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace bb {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, PositiveYawTurnsRightAndPositivePitchLooksDown) {
    ExpectNear(Math::Euler(0, 90, 0) * Math::Forward, Math::Right);
    ExpectNear(Math::Euler(30, 0, 0) * Math::Forward, Vec3(0, -0.5f, 0.8660254f));
    // Z, then X, then Y: roll does not change where forward points.
    ExpectNear(Math::Euler(0, 0, 45) * Math::Forward, Math::Forward);
    // Pitch turns forward to straight down, and the yaw that follows spins about that same axis,
    // so it changes nothing.
    ExpectNear(Math::Euler(90, 90, 0) * Math::Forward, Vec3(0, -1, 0));
    // Roll takes up to the left, then yaw turns left to forward.
    ExpectNear(Math::Euler(0, 90, 90) * Math::Up, Vec3(0, 0, 1));
}

TEST(Math, EulerRoundTripsAndLookRotationFacesItsDirection) {
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 181, 5), Vec3(0, 270, 0), Vec3(45, 0, 300)}) {
        Quat q = Math::Euler(e);
        // The rotations are compared and not the angles, because different Euler triples can
        // describe the same rotation.
        Quat back = Math::Euler(Math::ToEuler(q));
        EXPECT_LT(Math::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
    Vec3 dir = glm::normalize(Vec3(1, -1, 2));
    Quat look = Math::LookRotation(dir);
    ExpectNear(look * Math::Forward, dir);
    EXPECT_GT((look * Math::Up).y, 0.0f);
    ExpectNear(Math::LookRotation(Math::Up) * Math::Forward, Math::Up);  // degenerate up
}

TEST(Math, SmoothDampApproachesWithoutOvershoot) {
    float v = 0, x = 0;
    for (int i = 0; i < 300; ++i) {
        // The velocity v is carried from call to call, so it has to live outside the loop. 300
        // steps are 5 seconds against a smoothing time of 0.3.
        x = Math::SmoothDamp(x, 10, v, 0.3f, 1.0f / 60);
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10.0f, 1e-3);
    // The difference takes the short way round with its sign: 350 to 10 is +20, not -340.
    EXPECT_NEAR(Math::DeltaAngle(350, 10), 20.0f, 1e-4);
    EXPECT_NEAR(Math::DeltaAngle(10, 350), -20.0f, 1e-4);
}

TEST(Random, WholeRangesExcludeTheTopAndFractionalRangesIncludeBothEnds) {
    Random::Seed(42);
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        // The range is only about eight float steps wide, so 2000 draws press hard on both ends.
        float f = Random::Range(1.0f, 1.0f + 1e-6f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 1.0f + 1e-6f);
    }
    // An empty whole range returns its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::Seed(7);
    int a = Random::Range(0, 1000000);
    Random::Seed(7);
    EXPECT_EQ(Random::Range(0, 1000000), a);  // one seed, one sequence
}

}  // namespace bb
