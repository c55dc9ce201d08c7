// The automatic render scale: half-second windows of frame times, steps down, probes up.
#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace bb {
namespace {
constexpr int kWindowFrames = 30;
constexpr double kSlow = 1.0 / 55;  // a window slower than this falls short of 60 fps
constexpr double kHeld = 1.0 / 58;
constexpr double kHitch = 0.25;  // a load or a hidden tab, not the picture's cost
constexpr int kSettleFrames = 10;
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
}

void RenderScale::Change(float to) {
    current_ = std::clamp(Snap(to), kMin, largest_);
    settle_ = kSettleFrames;
    frames_ = 0;
    sum_ = 0;
    goodWindows_ = 0;
}

float RenderScale::AfterFrame(double seconds) {
    if (!automatic_ || seconds <= 0 || seconds > kHitch)
        return current_;
    if (settle_ > 0) {
        --settle_;
        return current_;
    }
    sum_ += seconds;
    if (++frames_ < kWindowFrames)
        return current_;
    const double mean = sum_ / frames_;
    frames_ = 0;
    sum_ = 0;
    if (mean > kSlow) {
        if (probing_)  // the step up did not hold: wait longer before the next one
            probeAfter_ = std::min(probeAfter_ * 2, kLongestWait);
        probing_ = false;
        if (current_ > kMin)
            Change(current_ - kStep);
        return current_;
    }
    if (probing_) {
        probing_ = false;
        probeAfter_ = kFirstProbe;
    }
    if (mean <= kHeld && current_ < largest_ && ++goodWindows_ >= probeAfter_) {
        Change(current_ + kStep);
        probing_ = true;
    }
    return current_;
}

}  // namespace bb
