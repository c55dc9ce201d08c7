// AdMob: banner, interstitial and rewarded video kept loaded; the banner follows the scene list.
#include "ads/Ads_AdMob.h"

#include <utility>

#include "platform/ads/AdNetworks.h"

namespace bb {

BB_REFLECT(Ads_AdMob) {
    // Selects the overload without an action for the reflected operation.
    r.Op("MY_ShowInterstitial",
         static_cast<void (Ads_AdMob::*)()>(&Ads_AdMob::MY_ShowInterstitial));
    r.Op("MY_ShowBanner", &Ads_AdMob::MY_ShowBanner);
    r.Op("MY_HideBanner", &Ads_AdMob::MY_HideBanner);
    r.Op("MY_DisableBanner", &Ads_AdMob::MY_DisableBanner);
    r.Op("MY_InitInterstitial", &Ads_AdMob::MY_InitInterstitial);
    r.Op("MY_InitRewardedVideo", &Ads_AdMob::MY_InitRewardedVideo);
}

namespace {
// Null while there is no current AdNetworks; the three load methods then return and leave their ad
// as it was.
admob::Sdk* Network() {
    AdNetworks* networks = AdNetworks::Current();
    return networks ? &networks->AdMob() : nullptr;
}

/// Takes the action out before running it, so that it runs once.
void RunOnce(std::function<void()>& action) {
    if (!action)
        return;
    std::function<void()> run = std::move(action);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. Doing so
    // before run() also preserves any new action that run() stores in the same slot.
    action = nullptr;
    run();
}
}  // namespace

void Ads_AdMob::OnDestroy() {
    if (_banner)
        _banner->Destroy();
}

void Ads_AdMob::MY_Init(bool isUseBanner, const std::string& bannerId_ANDROID,
                        const std::string& bannerId_IPHONE, admob::AdPosition positionBanner,
                        const std::vector<bool>& isShowBannerList,
                        const std::string& interstitialId_ANDROID,
                        const std::string& interstitialId_IPHONE,
                        const std::string& rewardedVideoId_ANDROID,
                        const std::string& rewardedVideoId_IPHONE) {
    _Init(isUseBanner, bannerId_ANDROID, bannerId_IPHONE, positionBanner, isShowBannerList,
          interstitialId_ANDROID, interstitialId_IPHONE, rewardedVideoId_ANDROID,
          rewardedVideoId_IPHONE);
}

void Ads_AdMob::_Init(bool isUseBanner, const std::string& bannerId_ANDROID, const std::string&,
                      admob::AdPosition positionBanner, const std::vector<bool>& isShowBannerList,
                      const std::string& interstitialId_ANDROID, const std::string&,
                      const std::string& rewardedVideoId_ANDROID, const std::string&) {
    SceneManager::AddSceneLoadedListener(this, [this](const SceneInfo&) { _SceneLoaded(); });
    _isUseBanner = isUseBanner;
    _bannerId_ANDROID = bannerId_ANDROID;
    _positionBanner = positionBanner;
    _isShowBannerList = isShowBannerList;
    _interstitialId_ANDROID = interstitialId_ANDROID;
    _rewardedVideoId_ANDROID = rewardedVideoId_ANDROID;
    // The ids and the banner flag must be stored by now, because these three calls read them from
    // the members.
    _InitBanner();
    _InitInterstitial();
    _InitRewardedVideo();
}

void Ads_AdMob::_InitBanner() {
    admob::Sdk* sdk = Network();
    if (!_isUseBanner || !sdk)
        return;
    // A reload comes through here as well, so the previous banner is destroyed before its pointer
    // is replaced.
    if (_banner)
        _banner->Destroy();
    _banner = sdk->CreateBanner(_bannerId_ANDROID, admob::AdSize::Banner(), _positionBanner);
    // The scene's entry decides from the first banner on, not only from the next scene load.
    _banner->OnAdLoaded.Add(this, [this] {
        if (_isUseBanner)
            _ShowBanner();
    });
    // The flag is read when the event fires, not when the handler is attached, so
    // MY_DisableBanner() also stops reloads for a banner already created.
    auto again = [this] {
        if (_isUseBanner)
            _InitBanner();
    };
    _banner->OnAdFailedToLoad.Add(this, [again](const admob::AdError&) { again(); });
    _banner->OnAdOpening.Add(this, [] {});
    _banner->OnAdClosed.Add(this, again);
    _banner->LoadAd(admob::AdRequest::Builder().Build());
}

void Ads_AdMob::_InitInterstitial() {
    admob::Sdk* sdk = Network();
    if (!sdk)
        return;
    // Each call makes a new ad object and replaces the old one. Handlers are attached before
    // LoadAd() so that no result can come before them.
    _interstitial = sdk->CreateInterstitial(_interstitialId_ANDROID);
    _interstitial->OnAdLoaded.Add(this, [] {});
    _interstitial->OnAdOpening.Add(this, [] {});
    _interstitial->OnAdFailedToLoad.Add(this, [this](const admob::AdError&) {
        _InitInterstitial();
        // A failed load also releases a waiting action, so a caller such as MY_Quit() is not left
        // hanging.
        RunPendingInterstitialAction();
    });
    _interstitial->OnAdClosed.Add(this, [this] {
        // The replacement is requested before the action runs, so an action that asks for another
        // ad already finds the new object in place.
        _InitInterstitial();
        RunPendingInterstitialAction();
    });
    _interstitial->LoadAd(admob::AdRequest::Builder().Build());
}

void Ads_AdMob::_InitRewardedVideo() {
    admob::Sdk* sdk = Network();
    if (!sdk)
        return;
    _rewardedVideo = sdk->CreateRewarded(_rewardedVideoId_ANDROID);
    _rewardedVideo->OnAdLoaded.Add(this, [] {});
    _rewardedVideo->OnAdFailedToLoad.Add(this,
                                         [this](const admob::AdError&) { _InitRewardedVideo(); });
    _rewardedVideo->OnAdOpening.Add(this, [] {});
    _rewardedVideo->OnAdFailedToShow.Add(this, [](const admob::AdError&) {});
    _rewardedVideo->OnUserEarnedReward.Add(
        this, [this](const admob::Reward&) { RunOnce(_actionRewarded); });
    // Closing only loads the next video. An action whose reward was not earned is not run, and the
    // next show overwrites it.
    _rewardedVideo->OnAdClosed.Add(this, [this] { _InitRewardedVideo(); });
    _rewardedVideo->LoadAd(admob::AdRequest::Builder().Build());
}

void Ads_AdMob::RunPendingInterstitialAction() {
    RunOnce(_actionInterstitial);
}

void Ads_AdMob::_SceneLoaded() {
    if (_isUseBanner)
        _ShowBanner();
}

// Only an explicit false hides the banner. With the list {true, false}, scene 0 shows it and scene
// 1 hides it; scene 5, or a negative index, lies outside the list and shows it. Callers check
// _isUseBanner first, as this method does not.
void Ads_AdMob::_ShowBanner() {
    const int i = SceneManager::GetActiveScene().buildIndex;
    if (i >= 0 && i < static_cast<int>(_isShowBannerList.size()) && !_isShowBannerList[i]) {
        MY_HideBanner();
    } else {
        MY_ShowBanner();
    }
}

bool Ads_AdMob::MY_IsInterstitialReady() const {
    return _interstitial && _interstitial->IsLoaded();
}

bool Ads_AdMob::MY_IsRewardedVideoReady() const {
    return _rewardedVideo && _rewardedVideo->IsLoaded();
}

void Ads_AdMob::MY_ShowInterstitial() {
    if (!MY_IsInterstitialReady())
        return;
    // Clears any action left from an earlier show, so closing this ad cannot run it.
    _actionInterstitial = nullptr;
    _interstitial->Show();
}

void Ads_AdMob::MY_ShowInterstitial(std::function<void()> actionInterstitial) {
    // The action is neither kept nor run when no ad is loaded, so callers that need it to run must
    // check readiness first.
    if (!MY_IsInterstitialReady())
        return;
    _actionInterstitial = std::move(actionInterstitial);
    _interstitial->Show();
}

void Ads_AdMob::MY_ShowRewardedVideo(std::function<void()> actionRewarded) {
    // As with interstitials, an action passed while nothing is loaded is dropped.
    if (!MY_IsRewardedVideoReady())
        return;
    _actionRewarded = std::move(actionRewarded);
    _rewardedVideo->Show();
}

void Ads_AdMob::MY_ShowBanner() {
    if (_banner)
        _banner->Show();
}

void Ads_AdMob::MY_HideBanner() {
    if (_banner)
        _banner->Hide();
}

void Ads_AdMob::MY_DisableBanner() {
    // With the flag off, later load, close and scene events neither show nor recreate the banner.
    // The object itself stays, hidden, until OnDestroy().
    _isUseBanner = false;
    MY_HideBanner();
}

// Starts a fresh load even if an ad is ready, discarding that one; UA_Continue() checks before
// calling.
void Ads_AdMob::MY_InitInterstitial() {
    _InitInterstitial();
}

void Ads_AdMob::MY_InitRewardedVideo() {
    _InitRewardedVideo();
}

}  // namespace bb
