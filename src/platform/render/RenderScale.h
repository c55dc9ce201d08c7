// The share of the window the 3D scene is drawn at: fixed, or moved to hold 60 frames a second.
#pragma once

namespace bb {

/// Automatic mode lowers the scale a step when half a second of frames falls short of the frame
/// rate, and tries a step up after a few seconds that held it; a step up that does not hold is
/// taken back, and the next try waits twice as long. Frames are judged by their real length, so
/// it works with or without vsync. A window closes after 30 frames or half a second, so a slow
/// device steps as soon as a fast one. Long frames (a load, a hidden tab) are left out while
/// they are rare; long frames that keep coming are what the frames cost, and count.
class RenderScale {
  public:
    static constexpr float kMin = 0.5f;
    static constexpr float kStep = 0.1f;

    /// `largest` (clamped to kMin..1): the scale itself when not automatic, the top otherwise.
    /// The automatic scale starts at the top.
    void Configure(float largest, bool automatic);
    bool Automatic() const { return automatic_; }
    float Largest() const { return largest_; }
    float Current() const { return current_; }

    /// One shown frame's real length in seconds; the scale for the frames after it.
    float AfterFrame(double seconds);

  private:
    void Change(float to);
    void CloseWindow();
    /// False for a long frame while they are rare.
    bool Counts(double seconds);

    float largest_ = 1;
    float current_ = 1;
    bool automatic_ = false;
    int frames_ = 0;
    double sum_ = 0;
    int goodWindows_ = 0;
    int probeAfter_ = 6;  // good windows before a step up
    bool probing_ = false;
    int settle_ = 0;  // frames left out after a change, while the driver catches up
    double settleTime_ = 0;
    static constexpr long long kLongAgo = -(1 << 20);
    long long frameCount_ = 0;
    long long longAt_[2] = {kLongAgo, kLongAgo};  // frames of the last two long ones
};

}  // namespace bb
