// The automatic render scale: half-second windows of frame times, steps down, probes up.
#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace bb {
namespace {
constexpr int kWindowFrames = 30;
constexpr double kWindowSeconds = 0.5;
constexpr double kSlow = 1.0 / 55;  // a window slower than this falls short of 60 fps
constexpr double kHeld = 1.0 / 58;
constexpr double kLong = 0.25;
// Up to two long frames in this many are a load and its first draws, or a hidden tab, not the
// picture's cost; a browser that runs bursts of quick frames between long waits, or a device
// slower than four frames a second, has a third within them.
constexpr long long kRareLongWithin = 60;
constexpr int kSettleFrames = 10;
constexpr double kSettleSeconds = 0.2;
constexpr int kFirstProbe = 6;
constexpr int kLongestWait = 96;

float Snap(float scale) {
    return std::round(scale * 20) / 20;  // whole twentieths, so steps add up without drift
}
}  // namespace

void RenderScale::Configure(float largest, bool automatic) {
    largest = std::clamp(largest, kMin, 1.0f);
    if (largest == largest_ && automatic == automatic_)
        return;
    largest_ = largest;
    automatic_ = automatic;
    current_ = largest;
    frames_ = 0;
    sum_ = 0;
    goodWindows_ = 0;
    probeAfter_ = kFirstProbe;
    probing_ = false;
    settle_ = 0;
    settleTime_ = 0;
    frameCount_ = 0;
    longAt_[0] = longAt_[1] = kLongAgo;
}

void RenderScale::Change(float to) {
    current_ = std::clamp(Snap(to), kMin, largest_);
    settle_ = kSettleFrames;
    settleTime_ = 0;
    frames_ = 0;
    sum_ = 0;
    goodWindows_ = 0;
}

bool RenderScale::Counts(double seconds) {
    ++frameCount_;
    if (seconds <= kLong)
        return true;
    const bool rare = frameCount_ - longAt_[0] > kRareLongWithin;
    longAt_[0] = longAt_[1];
    longAt_[1] = frameCount_;
    return !rare;
}

float RenderScale::AfterFrame(double seconds) {
    if (!automatic_ || !(seconds > 0) || !Counts(seconds))
        return current_;
    if (settle_ > 0) {
        --settle_;
        settleTime_ += seconds;
        if (settleTime_ >= kSettleSeconds)
            settle_ = 0;
        return current_;
    }
    sum_ += seconds;
    if (++frames_ < kWindowFrames && sum_ < kWindowSeconds)
        return current_;
    CloseWindow();
    return current_;
}

void RenderScale::CloseWindow() {
    const double mean = sum_ / frames_;
    frames_ = 0;
    sum_ = 0;
    if (mean > kSlow) {
        if (probing_)  // the step up did not hold: wait longer before the next one
            probeAfter_ = std::min(probeAfter_ * 2, kLongestWait);
        probing_ = false;
        if (current_ > kMin)
            Change(current_ - kStep);
        return;
    }
    if (probing_) {
        probing_ = false;
        probeAfter_ = kFirstProbe;
    }
    if (mean <= kHeld && current_ < largest_ && ++goodWindows_ >= probeAfter_) {
        Change(current_ + kStep);
        probing_ = true;
    }
}

}  // namespace bb
