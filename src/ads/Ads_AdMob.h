// The AdMob adapter: keeps a banner, an interstitial and a rewarded video loaded, shows them,
// and shows or hides the banner per scene.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdMobSdk.h"
#include "platform/scene/Engine.h"

namespace bb {

class Ads_AdMob : public Behaviour {
    BB_COMPONENT(Ads_AdMob, Behaviour)
  public:
    bool _isUseBanner = false;
    std::string _bannerId_ANDROID;
    admob::AdPosition _positionBanner = admob::AdPosition::Bottom;
    std::shared_ptr<admob::BannerView> _banner;
    std::vector<bool> _isShowBannerList;
    std::string _interstitialId_ANDROID;
    std::shared_ptr<admob::InterstitialAd> _interstitial;
    std::function<void()> _actionInterstitial;
    std::string _rewardedVideoId_ANDROID;
    std::shared_ptr<admob::RewardedAd> _rewardedVideo;
    std::function<void()> _actionRewarded;

    void OnDestroy() override;

    /// Only the Android ids are used.
    void MY_Init(bool isUseBanner, const std::string& bannerId_ANDROID,
                 const std::string& bannerId_IPHONE, admob::AdPosition positionBanner,
                 const std::vector<bool>& isShowBannerList,
                 const std::string& interstitialId_ANDROID,
                 const std::string& interstitialId_IPHONE,
                 const std::string& rewardedVideoId_ANDROID,
                 const std::string& rewardedVideoId_IPHONE);
    void _Init(bool isUseBanner, const std::string& bannerId_ANDROID,
               const std::string& bannerId_IPHONE, admob::AdPosition positionBanner,
               const std::vector<bool>& isShowBannerList, const std::string& interstitialId_ANDROID,
               const std::string& interstitialId_IPHONE, const std::string& rewardedVideoId_ANDROID,
               const std::string& rewardedVideoId_IPHONE);

    bool MY_IsInterstitialReady() const;
    bool MY_IsRewardedVideoReady() const;
    void MY_ShowInterstitial();
    /// Runs `actionInterstitial` once the ad closes (or its next load fails).
    void MY_ShowInterstitial(std::function<void()> actionInterstitial);
    void MY_ShowRewardedVideo(std::function<void()> actionRewarded);
    void MY_ShowBanner();
    void MY_HideBanner();
    /// Banners off for the rest of the run: hidden, and never made again.
    void MY_DisableBanner();
    void MY_InitInterstitial();
    void MY_InitRewardedVideo();
    /// Shows or hides the banner as the active scene's entry in the list says.
    void _ShowBanner();

  private:
    void _InitBanner();
    void _InitInterstitial();
    void _InitRewardedVideo();
    void _SceneLoaded();
    void RunPendingInterstitialAction();
};

}  // namespace bb
