// The ad orchestrator: one instance for the process, kept across scene loads. Until the ad
// networks exist, an interstitial or rewarded request runs its action at once.
#pragma once

#include <functional>

#include "platform/scene/Engine.h"

namespace bb {

class AdsController : public Behaviour {
    BB_COMPONENT(AdsController, Behaviour)
  public:
    /// The process's orchestrator, or nullptr when none has been created.
    static AdsController* This();

    void Awake() override;
    void OnDestroy() override;

    /// Shows an interstitial when one is loaded and runs `action` when it closes; with none
    /// loaded the action runs at once.
    void MY_ShowInterstitial(std::function<void()> action);
    /// Shows a rewarded video and runs `action` only once its reward is earned; with no ad
    /// network yet the reward counts as earned at once.
    void MY_ShowRewardedVideo(std::function<void()> action);
    /// Shows an interstitial first when one is loaded, then quits.
    void MY_Quit();
};

}  // namespace bb
