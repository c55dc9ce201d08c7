// Kavra: initialisation, one interstitial and one rewarded placement, and the listener calls.
#include "ads/Ads_Kavra.h"

#include <utility>

#include "platform/ads/AdNetworks.h"
#include "platform/core/Log.h"

namespace bb {

// Runs two placements through the SDK's listener calls. _Init completes the placement ids and
// starts the SDK, whose completion call requests both loads; each loaded report then sets the
// matching ready flag, which the show methods test. When a show ends or fails, Reload clears the
// flag and requests the next ad, closing the circle. The placement id is what ties a listener call
// to its flag, so the ids must not change once loading has begun.
BB_REFLECT(Ads_Kavra) {
    r.Field("_interstitialPlacementId", &Ads_Kavra::_interstitialPlacementId);
    r.Field("_rewardedPlacementId", &Ads_Kavra::_rewardedPlacementId);
}

namespace {
kavra::Sdk* Network() {
    AdNetworks* networks = AdNetworks::Current();
    return networks ? &networks->Kavra() : nullptr;
}
constexpr const char* kPlatform = "Android";
}  // namespace

void Ads_Kavra::MY_Init(const std::string& gameID_ANDROID, const std::string&) {
    _Init(gameID_ANDROID);
}

void Ads_Kavra::_Init(const std::string& gameID) {
    _gameID = gameID;
    // The ids are completed in place: "Interstitial_" becomes "Interstitial_Android". A second
    // call would append the suffix again, so this must run once per object.
    _interstitialPlacementId += kPlatform;
    _rewardedPlacementId += kPlatform;
    IsReadyInterstitial = false;
    IsReadyRewarded = false;
    if (kavra::Sdk* sdk = Network())
        sdk->Initialize(_gameID, false, this);
}

void Ads_Kavra::Load(const std::string& placementId) {
    if (kavra::Sdk* sdk = Network())
        sdk->Load(placementId, this);
}

// The flag is cleared before the load is requested, so a ready report is not overwritten, however
// soon it comes. An id that is neither placement is ignored.
void Ads_Kavra::Reload(const std::string& placementId) {
    if (placementId == _rewardedPlacementId) {
        IsReadyRewarded = false;
        Load(_rewardedPlacementId);
    } else if (placementId == _interstitialPlacementId) {
        IsReadyInterstitial = false;
        Load(_interstitialPlacementId);
    }
}

void Ads_Kavra::MY_ShowInterstitial(std::function<void()>, std::function<void()>) {
    // Showing leaves the flag set; the listener's completion or failure call clears it through
    // Reload.
    if (!IsReadyInterstitial)
        return;
    if (kavra::Sdk* sdk = Network())
        sdk->Show(_interstitialPlacementId, this);
}

// When no video is ready the action is dropped, and one stored earlier stays untouched.
void Ads_Kavra::MY_RewardedShow(std::function<void()> rewardAction, std::function<void()>) {
    if (!IsReadyRewarded)
        return;
    _rewardedAction = std::move(rewardAction);
    if (kavra::Sdk* sdk = Network())
        sdk->Show(_rewardedPlacementId, this);
}

void Ads_Kavra::OnInitializationComplete() {
    Log::Info("Kavra Ads initialization complete.");
    Load(_interstitialPlacementId);
    Load(_rewardedPlacementId);
}

void Ads_Kavra::OnInitializationFailed(kavra::InitializationError error,
                                       const std::string& message) {
    Log::Info(std::string("Kavra Ads Initialization Failed: ") + kavra::Name(error) + " - " +
              message);
    // The callback brings only the error, so the retry relies on the game id that _Init stored.
    if (kavra::Sdk* sdk = Network())
        sdk->Initialize(_gameID, false, this);
}

void Ads_Kavra::OnAdLoaded(const std::string& placementId) {
    Log::Info("Kavra " + placementId + " ready");
    if (placementId == _interstitialPlacementId) {
        Log::Info("Kavra Interstitial ready");
        IsReadyInterstitial = true;
    }
    if (placementId == _rewardedPlacementId) {
        Log::Info("Kavra Rewarded ready");
        IsReadyRewarded = true;
    }
}

void Ads_Kavra::OnAdFailedToLoad(const std::string& placementId, kavra::LoadError error,
                                 const std::string& message) {
    Log::Info("Error loading Ad Unit: " + placementId + " - " + kavra::Name(error) + " - " +
              message);
    Reload(placementId);
}

void Ads_Kavra::OnShowFailure(const std::string& placementId, kavra::ShowError error,
                              const std::string& message) {
    Log::Info("Error showing Ad Unit " + placementId + ": " + kavra::Name(error) + " - " + message);
    Reload(placementId);
}

void Ads_Kavra::OnShowStart(const std::string&) {}

void Ads_Kavra::OnShowClick(const std::string&) {}

void Ads_Kavra::OnShowComplete(const std::string& placementId, kavra::ShowCompletionState state) {
    if (placementId == _rewardedPlacementId) {
        // Skipped and Unknown pay no reward; a video that ends in another state runs the action.
        if (state == kavra::ShowCompletionState::Skipped) {
            Log::Warning("The ad was skipped.");
        } else if (state == kavra::ShowCompletionState::Unknown) {
            Log::Warning("The ad did not finish due to an error.");
        } else if (_rewardedAction) {
            // Emptied before the call, so the action runs once per show request and may store a
            // new one while it runs.
            std::function<void()> run = std::move(_rewardedAction);
            _rewardedAction = nullptr;
            run();
        }
    }
    // Done for both placements and whatever the state, since a shown ad is used up. It follows the
    // reward action, so the ready flag is cleared only after that returns.
    Reload(placementId);
}

}  // namespace bb
