// AppLovin: SDK initialisation, then interstitial and rewarded loads with a growing back-off.
#include "ads/Ads_AppLovin.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ads/AdNetworks.h"
#include "platform/app/Settings.h"

namespace bb {

// Brings the SDK up, then keeps one interstitial and one rewarded ad in stock. MY_Init stores the
// ids and starts a coroutine that waits for _isLoaded; only then are the ad handlers attached and
// the first loads requested. From there the events drive the loading: a failed load is tried again
// after a delay, and an ad that closed or could not be displayed is replaced at once. The two ad
// kinds count their failures separately, and the _rewardedAction slot carries the caller's reward
// from the show call to the reward event.
BB_REFLECT(Ads_AppLovin) {
    r.Field("retryAttempt", &Ads_AppLovin::retryAttempt);
    r.Field("retryAttempt2", &Ads_AppLovin::retryAttempt2);
    r.Op("MY_ShowInterstitial", &Ads_AppLovin::MY_ShowInterstitial);
    r.Op("LoadInterstitial", &Ads_AppLovin::LoadInterstitial);
    r.Op("LoadRewardedAd", &Ads_AppLovin::LoadRewardedAd);
}

namespace {
applovin::Sdk* Network() {
    AdNetworks* networks = AdNetworks::Current();
    return networks ? &networks->AppLovin() : nullptr;
}
constexpr int kLongestBackOffStep = 6;  // 2^6 = 64 seconds
}  // namespace

// Doubles with each failure until the exponent is capped: 1 gives 2 seconds, 3 gives 8, and both 6
// and 9 give 64.
float Ads_AppLovin::RetryDelay(int attempts) {
    return std::pow(2.0f, static_cast<float>(std::min(kLongestBackOffStep, attempts)));
}

void Ads_AppLovin::MY_Init(const std::string& interstitialID_ANDROID, const std::string&,
                           const std::string& rewardedID_ANDROID, const std::string&) {
    applovin::Sdk* sdk = Network();
    if (!sdk)
        return;
    sdk->SetSdkKey(Settings::Current().GetText("ads.applovin.sdk_key"));
    sdk->InitializeSdk();
    _interstitialID = interstitialID_ANDROID;
    _rewardedID = rewardedID_ANDROID;
    sdk->OnSdkInitializedEvent.Add(this,
                                   [this](const applovin::SdkConfiguration&) { _isLoaded = true; });
    StartCoroutine(_Init());
}

// Checks the flag once a frame, so no ad is requested before the SDK has reported itself
// initialised.
Routine Ads_AppLovin::_Init() {
    while (!_isLoaded)
        co_await NextFrame();
    Init_Interstitial();
    Init_Rewarded();
}

// The counter and the load method come in as member pointers, so one set of handlers serves both
// ad kinds without mixing their failure counts.
void Ads_AppLovin::Subscribe(applovin::AdEvents& events, int Ads_AppLovin::*attempts,
                             void (Ads_AppLovin::*load)()) {
    using Info = const applovin::AdInfo&;
    using Error = const applovin::ErrorInfo&;
    events.OnAdLoadedEvent.Add(this,
                               [this, attempts](const std::string&, Info) { this->*attempts = 0; });
    events.OnAdLoadFailedEvent.Add(this, [this, attempts, load](const std::string&, Error) {
        // Counted before the delay is worked out, so the first failure waits 2 seconds rather than
        // 1.
        this->*attempts += 1;
        Invoke([this, load] { (this->*load)(); }, RetryDelay(this->*attempts));
    });
    events.OnAdDisplayedEvent.Add(this, [](const std::string&, Info) {});
    // A failed display loads again without a delay and leaves the failure count alone.
    events.OnAdDisplayFailedEvent.Add(
        this, [this, load](const std::string&, Error, Info) { (this->*load)(); });
    events.OnAdClickedEvent.Add(this, [](const std::string&, Info) {});
    events.OnAdHiddenEvent.Add(this, [this, load](const std::string&, Info) { (this->*load)(); });
}

void Ads_AppLovin::Init_Interstitial() {
    applovin::Sdk* sdk = Network();
    if (!sdk)
        return;
    Subscribe(sdk->Interstitial, &Ads_AppLovin::retryAttempt, &Ads_AppLovin::LoadInterstitial);
    LoadInterstitial();
}

void Ads_AppLovin::Init_Rewarded() {
    applovin::Sdk* sdk = Network();
    if (!sdk)
        return;
    Subscribe(sdk->Rewarded, &Ads_AppLovin::retryAttempt2, &Ads_AppLovin::LoadRewardedAd);
    sdk->Rewarded.OnAdRevenuePaidEvent.Add(this,
                                           [](const std::string&, const applovin::AdInfo&) {});
    sdk->Rewarded.OnAdReceivedRewardEvent.Add(
        this, [this](const std::string&, const applovin::Reward&, const applovin::AdInfo&) {
            if (!_rewardedAction)
                return;
            // The slot is emptied before the call, so an action that itself asks for another video
            // can store a new one without having it wiped afterwards.
            std::function<void()> run = std::move(_rewardedAction);
            _rewardedAction = nullptr;
            run();
        });
    LoadRewardedAd();
}

void Ads_AppLovin::LoadInterstitial() {
    if (applovin::Sdk* sdk = Network())
        sdk->LoadInterstitial(_interstitialID);
}

void Ads_AppLovin::LoadRewardedAd() {
    if (applovin::Sdk* sdk = Network())
        sdk->LoadRewardedAd(_rewardedID);
}

bool Ads_AppLovin::MY_IsInterstitialReady() const {
    applovin::Sdk* sdk = Network();
    return sdk && sdk->IsInterstitialReady(_interstitialID);
}

bool Ads_AppLovin::MY_IsRewardedVideoReady() const {
    applovin::Sdk* sdk = Network();
    return sdk && sdk->IsRewardedAdReady(_rewardedID);
}

void Ads_AppLovin::MY_ShowInterstitial() {
    // The ready check is false when there is no network, which is why the pointer is not tested
    // again below.
    if (MY_IsInterstitialReady())
        Network()->ShowInterstitial(_interstitialID);
}

// When no video is ready the action is dropped, not kept for later. Otherwise it replaces whatever
// an earlier show left in the slot.
void Ads_AppLovin::MY_ShowRewardedVideo(std::function<void()> rewardAction) {
    if (!MY_IsRewardedVideoReady())
        return;
    _rewardedAction = std::move(rewardAction);
    Network()->ShowRewardedAd(_rewardedID);
}

}  // namespace bb
