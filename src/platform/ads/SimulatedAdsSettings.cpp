// The simulated networks' configuration from the settings file.
#include "platform/ads/SimulatedAds.h"
#include "platform/app/Settings.h"

namespace bb {

// Copies the simulation's settings into a configuration for automatic mode, since scripted keeps
// its default of false.
SimulatedAdsConfig SimulatedAdsConfig::FromSettings(const Settings& settings) {
    SimulatedAdsConfig config;
    config.seed = static_cast<uint64_t>(settings.GetInt("ads.sim.seed"));
    config.loadSeconds = settings.GetFloat("ads.sim.load_seconds");
    config.rewardSeconds = settings.GetFloat("ads.sim.reward_seconds");
    // The order has to follow AdNetwork, because the core indexes fillRate and failure by that
    // enum: applovin is entry 1, as AdNetwork::AppLovin is.
    const char* networks[] = {"admob", "applovin", "kavra"};
    for (size_t i = 0; i < 3; ++i) {
        config.fillRate[i] = settings.GetFloat(std::string("ads.sim.fill_rate.") + networks[i]);
        config.failure[i] = settings.GetText(std::string("ads.sim.failure.") + networks[i]);
    }
    config.kavraInterstitialPlacement = settings.GetText("ads.kavra.interstitial_placement");
    config.kavraRewardedPlacement = settings.GetText("ads.kavra.rewarded_placement");
    return config;
}

}  // namespace bb
