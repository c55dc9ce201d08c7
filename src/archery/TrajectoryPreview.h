// The aiming arc: while the bow is drawn, a dotted line of where the arrow would fly, ending on
// what it would hit. A player setting, off by default.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class ParticleBurst;

class TrajectoryPreview : public Behaviour {
    BB_COMPONENT(TrajectoryPreview, Behaviour)
  public:
    static constexpr const char* kSetting = "gameplay.trajectory_preview";

    /// The dots: still particles of this burst.
    Ref<ParticleBurst> Dots;
    /// Physics steps between two dots.
    int StepsPerDot = 1;
    float LookAhead = 2.5f;  // seconds of flight shown at most
    float DotSize = 0.06f;
    float EndSize = 0.16f;
    Color DotColor{1, 0.97f, 0.8f, 1};
    Color EndColor{1, 0.55f, 0.2f, 1};

    /// Where the shown arc ends; only meaningful while Shown().
    Vec3 End() const { return end_; }
    bool Shown() const { return shown_; }

    void LateUpdate() override;

  private:
    Vec3 end_{0};
    bool shown_ = false;
};

}  // namespace bb
