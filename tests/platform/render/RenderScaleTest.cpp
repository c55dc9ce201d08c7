// The automatic render scale against a fill-bound frame: it finds a scale that holds 60 frames a
// second, keeps it, and gives the picture back when the load goes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "platform/render/RenderScale.h"

namespace bb {
namespace {

// A frame that costs `fixed` seconds plus `fill` seconds at full scale, scaled by the pixels
// drawn; a display with vsync shows it on the next 60 Hz refresh.
double FrameSeconds(float scale, double fixed, double fill, bool vsync) {
    const double work = fixed + fill * scale * scale;
    return vsync ? std::ceil(work * 60 - 1e-9) / 60 : work;
}

struct Played {
    float last = 1;
    std::set<float> seenAfterSettling;  // scales in the second half of the run
};

Played Play(RenderScale& scale, int frames, const std::function<double(float)>& cost) {
    Played run;
    float s = scale.Current();
    for (int i = 0; i < frames; ++i) {
        s = scale.AfterFrame(cost(s));
        if (i >= frames / 2)
            run.seenAfterSettling.insert(s);
    }
    run.last = s;
    return run;
}

TEST(RenderScale, FixedScaleIsTheSettingWithinItsRange) {
    RenderScale scale;
    for (auto [set, expected] : {std::pair{0.75f, 0.75f}, {0.2f, 0.5f}, {1.4f, 1.0f}}) {
        scale.Configure(set, false);
        EXPECT_FLOAT_EQ(scale.Current(), expected) << set;
        EXPECT_FLOAT_EQ(scale.AfterFrame(0.1), expected) << "slow frames leave a fixed scale";
    }
}

struct Load {
    const char* name;
    double fixed, fill;
    bool vsync;
    float expected;  // the scale the automatic mode should hold
};

class AutomaticScale : public ::testing::TestWithParam<Load> {};

TEST_P(AutomaticScale, HoldsTheLargestScaleThatKeeps60FramesASecond) {
    const Load& load = GetParam();
    RenderScale scale;
    scale.Configure(1.0f, true);
    // Three minutes of play.
    Played run = Play(scale, 60 * 180,
                      [&](float s) { return FrameSeconds(s, load.fixed, load.fill, load.vsync); });
    EXPECT_NEAR(run.last, load.expected, 1e-4);
    // Step-up tries that fail are allowed, but they grow rare and the scale never sinks
    // below the one that holds.
    for (float s : run.seenAfterSettling) {
        EXPECT_GE(s, load.expected - 1e-4);
        EXPECT_LE(s, load.expected + RenderScale::kStep + 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loads, AutomaticScale,
    ::testing::Values(Load{"CheapFramesKeepFullScale", 0.004, 0.008, true, 1.0f},
                      Load{"FillBoundAt35FpsWithVsync", 0.004, 0.024, true, 0.7f},
                      Load{"FillBoundAt35FpsUncapped", 0.004, 0.024, false, 0.7f},
                      Load{"TooSlowEvenAtHalfScaleStopsAtHalf", 0.020, 0.030, true, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderScale, RisesBackWhenTheLoadGoes) {
    RenderScale scale;
    scale.Configure(1.0f, true);
    Play(scale, 60 * 30, [](float s) { return FrameSeconds(s, 0.004, 0.030, true); });
    ASSERT_LT(scale.Current(), 0.75f);
    // After a long wait between tries the picture comes back within a minute.
    Played run = Play(scale, 60 * 60, [](float s) { return FrameSeconds(s, 0.004, 0.006, true); });
    EXPECT_FLOAT_EQ(run.last, 1.0f);
}

TEST(RenderScale, AHitchIsNotTheCostOfThePicture) {
    RenderScale scale;
    scale.Configure(1.0f, true);
    for (int i = 0; i < 600; ++i)
        scale.AfterFrame(i % 60 == 0 ? 0.5 : 1.0 / 60);  // a scene load every second
    EXPECT_FLOAT_EQ(scale.Current(), 1.0f);
}

}  // namespace
}  // namespace bb
