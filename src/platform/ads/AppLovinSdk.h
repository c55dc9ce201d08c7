// The AppLovin MAX SDK as the game calls it: one SDK object, ad units named by their id, and
// one set of events per ad kind.
#pragma once

#include <string>

#include "platform/ads/AdEvent.h"

namespace bb::applovin {

struct SdkConfiguration {
    bool isSuccessfullyInitialized = false;
};

struct ErrorInfo {
    std::string code;  ///< the SDK's error name, such as "NO_FILL"
    std::string message;
};

struct AdInfo {
    std::string networkName;
    double revenue = 0;
};

struct Reward {
    std::string label;
    int amount = 0;
};

/// The events of one ad kind; the first argument is the ad unit id.
struct AdEvents {
    AdEvent<const std::string&, const AdInfo&> OnAdLoadedEvent;
    AdEvent<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
    AdEvent<const std::string&, const AdInfo&> OnAdDisplayedEvent;
    AdEvent<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
    AdEvent<const std::string&, const AdInfo&> OnAdClickedEvent;
    AdEvent<const std::string&, const AdInfo&> OnAdHiddenEvent;
};

struct RewardedAdEvents : AdEvents {
    AdEvent<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
    AdEvent<const std::string&, const Reward&, const AdInfo&> OnAdReceivedRewardEvent;
};

class Sdk {
  public:
    virtual ~Sdk() = default;
    virtual void SetSdkKey(const std::string& key) = 0;
    /// Answers through OnSdkInitializedEvent.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                                  const std::string& customData = {}) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                                const std::string& customData = {}) = 0;

    AdEvent<const SdkConfiguration&> OnSdkInitializedEvent;
    AdEvents Interstitial;
    RewardedAdEvents Rewarded;
};

}  // namespace bb::applovin
