// The ad orchestrator's instance, start-up, rotation over the three networks and its pause.
#include "ads/AdsController.h"

#include <algorithm>
#include <utility>

#include "ads/Ads_AdMob.h"
#include "ads/Ads_AppLovin.h"
#include "ads/Ads_Kavra.h"
#include "ads/AppOpenAdManager.h"
#include "flow/ModalPanel.h"
#include "flow/SavedKeys.h"
#include "flow/SavedState.h"
#include "flow/SceneVocabulary.h"
#include "platform/app/Application.h"
#include "platform/app/Settings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/store/Prefs.h"

namespace bb {
namespace {
// Set by the first instance to wake and cleared only when that same instance is destroyed.
Ref<AdsController> g_this;
}

BB_REFLECT(AdsController) {
    r.Field("adsKavra", &AdsController::adsKavra);
    r.Field("adsAdMob", &AdsController::adsAdMob);
    r.Field("launchAds", &AdsController::launchAds);
    r.Field("isUseBanner", &AdsController::isUseBanner);
    r.Enum("positionBanner", &AdsController::positionBanner,
           {{"Top", admob::AdPosition::Top},
            {"Bottom", admob::AdPosition::Bottom},
            {"TopLeft", admob::AdPosition::TopLeft},
            {"TopRight", admob::AdPosition::TopRight},
            {"BottomLeft", admob::AdPosition::BottomLeft},
            {"BottomRight", admob::AdPosition::BottomRight},
            {"Center", admob::AdPosition::Center}});
    r.Field("adsAppLovin", &AdsController::adsAppLovin);
    r.Field("go_PanelPause", &AdsController::go_PanelPause);
    r.Field("go_PanelAdsNotLoaded", &AdsController::go_PanelAdsNotLoaded);
    r.Field("isShowBannerList", &AdsController::isShowBannerList);
    r.Field("isShowAdsWhenSceneLoaded", &AdsController::isShowAdsWhenSceneLoaded);
    r.Field("nonRewardedCount", &AdsController::nonRewardedCount);
    r.Field("_adsServicesCount", &AdsController::_adsServicesCount);
    // The cast picks the overload without arguments; the name alone would be ambiguous.
    r.Op("MY_ShowInterstitial",
         static_cast<void (AdsController::*)()>(&AdsController::MY_ShowInterstitial));
    r.Op("MY_Quit", &AdsController::MY_Quit);
    r.Op("MY_VideoIsNotLoaded", &AdsController::MY_VideoIsNotLoaded);
    r.Op("UA_ClosePanelAdsNotLoaded", &AdsController::UA_ClosePanelAdsNotLoaded);
    r.Op("UA_Continue", &AdsController::UA_Continue);
}

AdsController* AdsController::This() {
    return g_this.Get();
}

void AdsController::Awake() {
    if (g_this && g_this.Get() != this) {
        // A later copy in another scene: the first one stays for the process.
        Destroy(&GetGameObject());
        return;
    }
    g_this = this;
    // Only an object without a parent is marked to survive scene loads.
    if (!GetTransform().Parent())
        DontDestroyOnLoad(&GetGameObject());
    // Ids and keys are the build's settings, not scene data, and never go to the log.
    const Settings& settings = Settings::Current();
    gameID_ANDROID = settings.GetText("ads.kavra.game_id");
    launchId_ANDROID_ADMOB = settings.GetText("ads.admob.app_open_id");
    bannerId_ANDROID = settings.GetText("ads.admob.banner_id");
    interstitialId_ANDROID = settings.GetText("ads.admob.interstitial_id");
    rewardedVideoId_ANDROID = settings.GetText("ads.admob.rewarded_id");
    interstitialId_ANDROID_APPLOVIN = settings.GetText("ads.applovin.interstitial_id");
    rewardedVideoId_ANDROID_APPLOVIN = settings.GetText("ads.applovin.rewarded_id");
}

void AdsController::Start() {
    // The copy that destroys itself still reaches its first frame before it is gone.
    if (This() == this)
        _Init();
}

void AdsController::OnDestroy() {
    // A duplicate destroying itself also arrives here, and must not clear the reference to the
    // instance that stays.
    if (g_this.Get() == this)
        g_this.Reset();
}

void AdsController::_Init() {
    if (launchAds)
        launchAds->LoadAd();
    // The handler reads the banner through adsAdMob at call time, so it can be registered before
    // the adapters are initialised.
    SceneManager::AddSceneLoadedListener(this, [this](const SceneInfo&) { _SceneLoaded(); });
    if (adsKavra)
        adsKavra->_Init(gameID_ANDROID);
    if (adsAdMob) {
        // The empty strings fill the IPHONE parameters, which Ads_AdMob::_Init leaves unnamed and
        // unused.
        adsAdMob->MY_Init(isUseBanner, bannerId_ANDROID, "", positionBanner, isShowBannerList,
                          interstitialId_ANDROID, "", rewardedVideoId_ANDROID, "");
    }
    if (adsAppLovin)
        adsAppLovin->MY_Init(interstitialId_ANDROID_APPLOVIN, "", rewardedVideoId_ANDROID_APPLOVIN,
                             "");
}

void AdsController::_SceneLoaded() {
    if (!isShowAdsWhenSceneLoaded || This() != this)
        return;
    // Banners switched off stay off: the adapter's own flag says so.
    if (adsAdMob && adsAdMob->_banner && adsAdMob->_isUseBanner)
        adsAdMob->_banner->Show();
    // In the menu an interstitial is requested unless the tutorial progress is stored as exactly
    // 1. A missing key or another value lets the request through.
    if (SceneManager::GetActiveScene().name == Scenes::Menu &&
        !(Prefs::HasKey(Keys::TutorProgress) && Prefs::GetInt(Keys::TutorProgress) == 1))
        MY_ShowInterstitial();
}

void AdsController::LateUpdate() {
    if (This() != this || !adsAdMob || !adsAdMob->_isUseBanner)
        return;
    // _bannerAside holds the answer from the previous frame. The banner is therefore brought back
    // once, on the first frame with no panel open, and through _ShowBanner(), so the scene list
    // still decides whether it appears.
    const bool aside = ModalPanel::AnyOpen();
    // Kept hidden every frame while aside: a banner that loads or a scene that loads meanwhile
    // shows it again.
    if (aside) {
        adsAdMob->MY_HideBanner();
    } else if (_bannerAside) {
        adsAdMob->_ShowBanner();
    }
    _bannerAside = aside;
}

void AdsController::OnApplicationPause(bool paused) {
    // Acts on the return from a pause, not on entering it.
    if (!paused && This() == this && launchAds)
        launchAds->ShowAdIfAvailable();
}

int AdsController::CurrentInterstitial_AdsService() {
    // With three services successive calls give 0, 1, 2, 0. The max() keeps a count of zero from
    // dividing by zero; the result is then always network 0.
    const int network = _isInterstitialCounter % std::max(1, _adsServicesCount);
    _isInterstitialCounter += 1;
    SavedState::SetIntAndSave(Keys::CurrentInterstitialService, network);
    return network;
}

int AdsController::CurrentRewarded_AdsService() {
    // Rewarded videos have their own counter, so interstitial requests do not shift their turn.
    const int network = _isRewardedCounter % std::max(1, _adsServicesCount);
    _isRewardedCounter += 1;
    SavedState::SetIntAndSave(Keys::CurrentRewardedService, network);
    return network;
}

// A missing adapter or an unknown number counts as not ready. ShowOn() depends on this, because it
// uses the adapters without testing them.
bool AdsController::Ready(int network, bool rewarded) const {
    switch (network) {
        case kAdMob:
            return adsAdMob && (rewarded ? adsAdMob->MY_IsRewardedVideoReady()
                                         : adsAdMob->MY_IsInterstitialReady());
        case kAppLovin:
            return adsAppLovin && (rewarded ? adsAppLovin->MY_IsRewardedVideoReady()
                                            : adsAppLovin->MY_IsInterstitialReady());
        case kKavra:
            return adsKavra &&
                   (rewarded ? adsKavra->MY_IsRewardedReady() : adsKavra->MY_IsInterstitialReady());
        default:
            return false;
    }
}

bool AdsController::MY_IsInterstitialReady() const {
    return Ready(kKavra, false) || Ready(kAdMob, false) || Ready(kAppLovin, false);
}

bool AdsController::MY_IsRewardedReady() const {
    return Ready(kKavra, true) || Ready(kAdMob, true) || Ready(kAppLovin, true);
}

void AdsController::MY_ShowInterstitial() {
    RotatedShow(false, nullptr);
}

void AdsController::MY_ShowRewardedVideo(std::function<void()> actionRewarded) {
    // The reward can arrive long after this call, so the callback holds a reference it can test
    // rather than a bare this.
    Ref<AdsController> self(this);
    // A reward that restarts time (the continue offer) must not run the game behind the
    // pause panel: the time it sets is what the continue button brings back.
    RotatedShow(true, [self, action = std::move(actionRewarded)] {
        if (action)
            action();
        // Runs after the action because it has to see the time scale the action left behind.
        if (AdsController* controller = self.Get())
            controller->KeepPausedAfterReward();
    });
}

void AdsController::RotatedShow(bool rewarded, std::function<void()> actionRewarded) {
    // Leaving here, before the pause and before the counter moves, means a request with no ad
    // anywhere neither freezes the game nor uses up a turn.
    if (!(rewarded ? MY_IsRewardedReady() : MY_IsInterstitialReady()))
        return;
    // Nothing in this path lifts the pause when the ad closes; that is left to the continue button
    // through UA_Continue().
    MY_GamePause(true);
    // Reading the turn advances and saves it, so it must happen exactly once per request.
    const int p = rewarded ? CurrentRewarded_AdsService() : CurrentInterstitial_AdsService();
    const int last = rewarded ? _lastChangedRewardedAds : _lastInterstitialAds;
    // The network whose turn it is shows only if it did not also show the last ad of this kind.
    if (Ready(p, rewarded) && p != last) {
        ShowOn(p, rewarded, actionRewarded);
        return;
    }
    // These are the two networks other than p: 0 gives {1, 2}, 1 gives {0, 2} and 2 gives {0, 1}.
    int order[2] = {p == kAdMob ? kAppLovin : kAdMob, p == kKavra ? kAppLovin : kKavra};
    // The last one used goes to the back, to be tried only if the other has nothing. With p = 2
    // and last = 0, {0, 1} becomes {1, 0}. If it is already second, or is p itself, the order
    // stands.
    if (order[0] == last)
        std::swap(order[0], order[1]);
    for (int k : order) {
        if (Ready(k, rewarded)) {
            ShowOn(k, rewarded, actionRewarded);
            return;
        }
    }
    // The one network with an ad showed the last one too: it shows again rather than leave the
    // press paused behind the panel with no ad.
    if (Ready(p, rewarded))
        ShowOn(p, rewarded, actionRewarded);
}

// Callers must have checked Ready() for this network and kind, since the adapter is used directly.
// The network is recorded separately for each kind before the ad is shown, so the next request can
// avoid repeating it.
void AdsController::ShowOn(int network, bool rewarded,
                           const std::function<void()>& actionRewarded) {
    (rewarded ? _lastChangedRewardedAds : _lastInterstitialAds) = network;
    switch (network) {
        case kAdMob:
            if (rewarded) {
                adsAdMob->MY_ShowRewardedVideo(actionRewarded);
            } else {
                adsAdMob->MY_ShowInterstitial();
            }
            break;
        case kAppLovin:
            if (rewarded) {
                adsAppLovin->MY_ShowRewardedVideo(actionRewarded);
            } else {
                adsAppLovin->MY_ShowInterstitial();
            }
            break;
        case kKavra:
            if (rewarded) {
                adsKavra->MY_RewardedShow(actionRewarded);
            } else {
                adsKavra->MY_ShowInterstitial();
            }
            break;
        default:
            break;
    }
}

// This overload stays outside the rotation: it neither pauses the game nor updates the counter or
// the last network used. Readiness is tested here because the adapter drops the action when it has
// no ad.
void AdsController::MY_ShowInterstitial(std::function<void()> action) {
    if (adsAdMob && adsAdMob->MY_IsInterstitialReady()) {
        adsAdMob->MY_ShowInterstitial(std::move(action));
    } else if (action) {
        action();
    }
}

void AdsController::MY_GamePause(bool isPause) {
    if (isPause) {
        // An offer may have frozen the game already; unpausing brings back that, not 1.
        if (!_pausedForAd)
            _resumeTimeScale = Time::TimeScale();
        // Marks the saved time scale as taken. A second pause before the first is lifted would
        // otherwise save the 0 set below, and unpausing would leave the game frozen.
        _pausedForAd = true;
        Time::SetTimeScale(0);
    } else {
        // Unpausing with no pause in effect sets normal speed, 1, rather than a stale saved value.
        Time::SetTimeScale(_pausedForAd ? _resumeTimeScale : 1);
        _pausedForAd = false;
    }
    Audio::SetGlobalPause(isPause);
    SetActiveIfSet(go_PanelPause, isPause);
}

void AdsController::KeepPausedAfterReward() {
    // Only an action that set the time running again changes what the pause gives back.
    if (!_pausedForAd || Time::TimeScale() == 0)
        return;
    // Say an offer froze the game at 0 before the ad, so 0 was saved. If the reward sets time to
    // 1, that 1 is saved here and time returns to 0; the continue button then resumes at 1.
    _resumeTimeScale = Time::TimeScale();
    Time::SetTimeScale(0);
}

void AdsController::MY_Quit() {
    if (adsAdMob && adsAdMob->MY_IsInterstitialReady()) {
        // Quitting waits in the adapter as the pending action, which runs when the ad closes.
        adsAdMob->MY_ShowInterstitial([] { Application::Quit(); });
    } else {
        Application::Quit();
    }
}

void AdsController::MY_VideoIsNotLoaded() {
    // This also opens go_PanelPause, so both panels are up until UA_ClosePanelAdsNotLoaded() or
    // another call closes them.
    MY_GamePause(true);
    SetActiveIfSet(go_PanelAdsNotLoaded, true);
}

void AdsController::UA_ClosePanelAdsNotLoaded() {
    MY_GamePause(false);
    SetActiveIfSet(go_PanelAdsNotLoaded, false);
}

void AdsController::UA_Continue() {
    if (adsAdMob) {
        // A new request replaces the adapter's current ad object, so it is made only when that one
        // is not loaded; otherwise a ready ad would be thrown away.
        if (!adsAdMob->MY_IsInterstitialReady())
            adsAdMob->MY_InitInterstitial();
        if (!adsAdMob->MY_IsRewardedVideoReady())
            adsAdMob->MY_InitRewardedVideo();
    }
    // Restores the time scale saved at the pause, which is still 0 if an offer had frozen the game
    // beforehand.
    MY_GamePause(false);
}

}  // namespace bb
