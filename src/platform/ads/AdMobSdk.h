// The AdMob SDK as the game calls it: banner, interstitial, rewarded and app-open ad objects,
// each with its events. A network implementation (the simulation, or a real SDK on a phone)
// provides the objects.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdEvent.h"

namespace bb::admob {

enum class AdPosition : uint8_t { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class ScreenOrientation : uint8_t { Portrait, Landscape };

/// Banner size in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    /// The standard banner.
    static AdSize Banner() { return {320, 50}; }
};

/// What an ad request asks for; the game sends it empty.
struct AdRequest {
    class Builder {
      public:
        AdRequest Build() const { return {}; }
    };
};

struct AdError {
    std::string name;     ///< the SDK's error name, such as "NoFill"
    std::string message;  ///< a sentence for the log
};

struct Reward {
    std::string type;
    double amount = 0;
};

/// What an impression earned.
struct AdValue {
    std::string currencyCode;
    int64_t valueMicros = 0;
};

/// A banner: shown on load unless hidden.
class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
};

/// A full-screen ad loaded ahead and shown once; the kinds below add their own events.
class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
};

/// Between moments of play.
class InterstitialAd : public FullScreenAd {};

/// A video that earns a reward when watched to its end.
class RewardedAd : public FullScreenAd {
  public:
    AdEvent<const AdError&> OnAdFailedToShow;
    AdEvent<const Reward&> OnUserEarnedReward;
};

/// A full-screen ad for the moment the app comes back; loaded through Sdk::LoadAppOpen.
class AppOpenAd {
  public:
    virtual ~AppOpenAd() = default;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    AdEvent<> OnAdDidDismissFullScreenContent;
    AdEvent<const AdError&> OnAdFailedToPresentFullScreenContent;
    AdEvent<> OnAdDidPresentFullScreenContent;
    AdEvent<> OnAdDidRecordImpression;
    AdEvent<const AdValue&> OnPaidEvent;
};

class Sdk {
  public:
    virtual ~Sdk() = default;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) = 0;
    /// Exactly one of `ad` and `error` is set when `done` is called.
    using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;
    virtual void LoadAppOpen(const std::string& unitId, ScreenOrientation orientation,
                             const AdRequest& request, AppOpenLoaded done) = 0;
};

}  // namespace bb::admob
