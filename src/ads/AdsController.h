// The ad orchestrator: one instance for the process, kept across scene loads. It starts the
// three networks, rotates interstitial and rewarded requests over them so that one network is
// not used twice in a row while another is ready, and pauses the game behind its panel.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdMobSdk.h"
#include "platform/scene/Engine.h"

namespace bb {

class Ads_AdMob;
class Ads_AppLovin;
class Ads_Kavra;
class AppOpenAdManager;

class AdsController : public Behaviour {
    BB_COMPONENT(AdsController, Behaviour)
  public:
    /// Network numbers of the rotation.
    static constexpr int kAdMob = 0;
    static constexpr int kAppLovin = 1;
    static constexpr int kKavra = 2;

    /// The process's orchestrator, or nullptr when none has been created.
    static AdsController* This();

    Ref<Ads_Kavra> adsKavra;
    std::string gameID_ANDROID;
    Ref<Ads_AdMob> adsAdMob;
    Ref<AppOpenAdManager> launchAds;
    std::string launchId_ANDROID_ADMOB;
    bool isUseBanner = true;
    std::string bannerId_ANDROID;
    admob::AdPosition positionBanner = admob::AdPosition::Bottom;
    std::string interstitialId_ANDROID;
    std::string rewardedVideoId_ANDROID;
    Ref<Ads_AppLovin> adsAppLovin;
    std::string interstitialId_ANDROID_APPLOVIN;
    std::string rewardedVideoId_ANDROID_APPLOVIN;
    Ref<GameObject> go_PanelPause;
    Ref<GameObject> go_PanelAdsNotLoaded;
    std::vector<bool> isShowBannerList;
    bool isShowAdsWhenSceneLoaded = true;
    int nonRewardedCount = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    /// The banner steps aside while a panel covers the level, so it hides none of its buttons.
    void LateUpdate() override;

    /// A rotated interstitial; nothing at all when no network has one ready.
    void MY_ShowInterstitial();
    /// AdMob only: shows its interstitial and runs `action` when it closes; with none loaded the
    /// action runs at once.
    void MY_ShowInterstitial(std::function<void()> action);
    /// A rotated rewarded video; `actionRewarded` runs only once the reward is earned.
    void MY_ShowRewardedVideo(std::function<void()> actionRewarded);
    bool MY_IsInterstitialReady() const;
    bool MY_IsRewardedReady() const;
    void MY_GamePause(bool isPause);
    /// Shows an interstitial first when AdMob has one, then quits.
    void MY_Quit();
    void MY_VideoIsNotLoaded();
    void UA_ClosePanelAdsNotLoaded();
    /// The pause panel's continue button.
    void UA_Continue();

    /// Each read moves the rotation on and stores the network it returns.
    int CurrentInterstitial_AdsService();
    int CurrentRewarded_AdsService();

    int _adsServicesCount = 3;
    int _isInterstitialCounter = 0;
    int _isRewardedCounter = 0;
    int _lastInterstitialAds = -1;
    int _lastChangedRewardedAds = -1;

  private:
    void _Init();
    void _SceneLoaded();
    bool Ready(int network, bool rewarded) const;
    void RotatedShow(bool rewarded, std::function<void()> actionRewarded);
    void ShowOn(int network, bool rewarded, const std::function<void()>& actionRewarded);
    void KeepPausedAfterReward();

    bool _pausedForAd = false;
    bool _bannerAside = false;
    float _resumeTimeScale = 1;
};

}  // namespace bb
