// The Kavra adapter: initialises with the game id, keeps one interstitial and one rewarded
// placement loaded, and hears the SDK as its listener.
#pragma once

#include <functional>
#include <string>

#include "platform/ads/KavraSdk.h"
#include "platform/scene/Engine.h"

namespace bb {

class Ads_Kavra : public Behaviour,
                  public kavra::InitializationListener,
                  public kavra::LoadListener,
                  public kavra::ShowListener {
    BB_COMPONENT(Ads_Kavra, Behaviour)
  public:
    std::string _gameID;
    std::string _interstitialPlacementId = "Interstitial_";
    std::string _rewardedPlacementId = "Rewarded_";
    std::function<void()> _rewardedAction;
    bool IsReadyInterstitial = false;
    bool IsReadyRewarded = false;

    void MY_Init(const std::string& gameID_ANDROID, const std::string& gameID_IPHONE);
    void _Init(const std::string& gameID);
    bool MY_IsInterstitialReady() const { return IsReadyInterstitial; }
    bool MY_IsRewardedReady() const { return IsReadyRewarded; }
    /// Both actions are ignored.
    void MY_ShowInterstitial(std::function<void()> onFinishedAction = {},
                             std::function<void()> onSkippedAction = {});
    /// `onSkippedAction` is ignored.
    void MY_RewardedShow(std::function<void()> rewardAction,
                         std::function<void()> onSkippedAction = {});

    void OnInitializationComplete() override;
    void OnInitializationFailed(kavra::InitializationError error,
                                const std::string& message) override;
    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, kavra::LoadError error,
                          const std::string& message) override;
    void OnShowFailure(const std::string& placementId, kavra::ShowError error,
                       const std::string& message) override;
    void OnShowStart(const std::string& placementId) override;
    void OnShowClick(const std::string& placementId) override;
    void OnShowComplete(const std::string& placementId, kavra::ShowCompletionState state) override;

  private:
    void Load(const std::string& placementId);
    /// A placement that failed or was used: not ready, and loaded again.
    void Reload(const std::string& placementId);
};

}  // namespace bb
