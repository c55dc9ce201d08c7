// The AppLovin adapter: initialises the SDK with its key, keeps an interstitial and a rewarded
// video loaded, and backs off 2, 4, 8 ... 64 seconds between failed loads.
#pragma once

#include <functional>
#include <string>

#include "platform/ads/AppLovinSdk.h"
#include "platform/scene/Engine.h"

namespace bb {

class Ads_AppLovin : public Behaviour {
    BB_COMPONENT(Ads_AppLovin, Behaviour)
  public:
    bool _isLoaded = false;
    std::string _interstitialID;
    std::string _rewardedID;
    std::function<void()> _rewardedAction;
    int retryAttempt = 0;
    int retryAttempt2 = 0;

    /// Only the Android ids are used; the SDK key comes from the settings.
    void MY_Init(const std::string& interstitialID_ANDROID,
                 const std::string& interstitialID_IPHONE, const std::string& rewardedID_ANDROID,
                 const std::string& rewardedID_IPHONE);
    bool MY_IsInterstitialReady() const;
    bool MY_IsRewardedVideoReady() const;
    void MY_ShowInterstitial();
    void MY_ShowRewardedVideo(std::function<void()> rewardAction);

    void LoadInterstitial();
    void LoadRewardedAd();

    /// Seconds before the next load after `attempts` failures in a row.
    static float RetryDelay(int attempts);

  private:
    Routine _Init();
    void Init_Interstitial();
    void Init_Rewarded();
    /// The handlers that both ad kinds share: back-off on a failed load, a new load after a show.
    void Subscribe(applovin::AdEvents& events, int Ads_AppLovin::*attempts,
                   void (Ads_AppLovin::*load)());
};

}  // namespace bb
