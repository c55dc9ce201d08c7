// The automatic render scale against a fill-bound frame: it finds a scale that holds 60 frames a
// second, keeps it, and gives the picture back when the load goes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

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

// Long frames that are not the picture's cost: the frame lengths of one period, repeated.
struct Hitches {
    const char* name;
    std::vector<double> period;
};

class RareLongFrames : public ::testing::TestWithParam<Hitches> {};

TEST_P(RareLongFrames, LeaveTheScaleAlone) {
    RenderScale scale;
    scale.Configure(1.0f, true);
    const std::vector<double>& period = GetParam().period;
    for (int i = 0; i < 20000; ++i)
        scale.AfterFrame(period[static_cast<size_t>(i) % period.size()]);
    EXPECT_FLOAT_EQ(scale.Current(), 1.0f);
}

std::vector<double> Period(std::vector<double> longFrames, int quickFrames) {
    longFrames.insert(longFrames.end(), static_cast<size_t>(quickFrames), 1.0 / 60);
    return longFrames;
}

INSTANTIATE_TEST_SUITE_P(Kinds, RareLongFrames,
                         ::testing::Values(Hitches{"ASceneLoadEverySecond", Period({0.5}, 59)},
                                           Hitches{"ALoadAndItsFirstDrawEveryTenSeconds",
                                                   Period({0.6, 0.3}, 600)},
                                           Hitches{"AHiddenTabForHalfAMinute", Period({30}, 3000)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Frames whose lengths repeat `period`, for `seconds` of real time; the scale at the end.
float PlayFor(RenderScale& scale, double seconds, const std::vector<double>& period) {
    double clock = 0;
    for (size_t i = 0; clock < seconds; ++i) {
        const double frame = period[i % period.size()];
        clock += frame;
        scale.AfterFrame(frame);
    }
    return scale.Current();
}

TEST(RenderScale, ASlowDeviceStepsDownWithinSecondsNotFramesCounted) {
    // Five frames a second: thirty-frame windows alone would take six seconds a step.
    RenderScale scale;
    scale.Configure(1.0f, true);
    EXPECT_LE(PlayFor(scale, 3.0, {0.2}), 0.8f + 1e-4f);
    EXPECT_FLOAT_EQ(PlayFor(scale, 10.0, {0.2}), RenderScale::kMin);
}

TEST(RenderScale, LongFramesThatKeepComingAreTheFrameRate) {
    // An unpaced browser: bursts of quick frames between waits longer than any hitch, about
    // twenty frames a second in all; and a device under four frames a second.
    for (const std::vector<double>& period :
         {Period({0.4}, 8), std::vector<double>{0.3}, std::vector<double>{1.0}}) {
        RenderScale scale;
        scale.Configure(1.0f, true);
        EXPECT_FLOAT_EQ(PlayFor(scale, 30.0, period), RenderScale::kMin) << period.front();
    }
}

}  // namespace
}  // namespace bb
