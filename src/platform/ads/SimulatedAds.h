// The three ad networks simulated on this machine, behind the SDK calls of AdNetworks.
//
// Loads are answered after a latency by a seeded fill rate (automatic mode), or wait until a
// test answers them (scripted mode). A shown ad is a full-screen test screen labelled
// "Test ad · network · kind" that the player closes; a rewarded video counts down and earns its
// reward at the end, and closing it before then skips it. While such a screen is up no scaled
// time passes and the sound holds, as on a phone where the ad's own screen stops the game.
// Nothing here logs a unit id, a game id or the SDK key.
#pragma once

#include <array>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/ads/AdNetworks.h"

namespace bb {

class Settings;
class SimCore;

enum class AdNetwork : uint8_t { AdMob, AppLovin, Kavra };
enum class AdKind : uint8_t { Initialization, Banner, Interstitial, Rewarded, AppOpen };

const char* NetworkName(AdNetwork network);                      // "AdMob", "AppLovin", "Kavra"
std::ostream& operator<<(std::ostream& out, AdNetwork network);  // by its name
const char* KindName(AdKind kind);  // "interstitial", "rewarded video", ...
/// The text a test ad shows: "Test ad · AdMob · interstitial".
std::string TestAdLabel(AdNetwork network, AdKind kind);

struct SimulatedAdsConfig {
    /// Loads wait for the test's answer instead of the latency and the fill rate.
    bool scripted = false;
    uint64_t seed = 1;
    double loadSeconds = 1;
    /// Length of a rewarded video: the reward is earned when it has run this long.
    double rewardSeconds = 5;
    /// Share of loads that fill, per network (AdMob, AppLovin, Kavra).
    std::array<double, 3> fillRate{1, 1, 1};
    /// The error name an unfilled load reports, per network.
    std::array<std::string, 3> failure{"NoFill", "NO_FILL", "NO_FILL"};
    /// The placements the Kavra network serves; others fail to load.
    std::string kavraInterstitialPlacement = "Interstitial_Android";
    std::string kavraRewardedPlacement = "Rewarded_Android";

    /// The "ads.sim.*" and Kavra placement settings.
    static SimulatedAdsConfig FromSettings(const Settings& settings);
    /// A scripted configuration for tests.
    static SimulatedAdsConfig Scripted();
};

class SimulatedAdNetworks : public AdNetworks {
  public:
    SimulatedAdNetworks(Engine& engine, SimulatedAdsConfig config);
    ~SimulatedAdNetworks() override;

    /// Adds the simulation to `engine` (once, before any scene).
    static SimulatedAdNetworks& Install(Engine& engine, SimulatedAdsConfig config);
    /// The simulation of the current engine, or nullptr.
    static SimulatedAdNetworks* Current();

    admob::Sdk& AdMob() override;
    applovin::Sdk& AppLovin() override;
    kavra::Sdk& Kavra() override;
    /// Answers the loads that are due and runs a shown video's countdown (real time).
    void AfterUpdate(float dt) override;

    // --- what tests and the playing bot script -------------------------------------------------
    const SimulatedAdsConfig& Config() const;
    /// Requests of this network and kind waiting for an answer.
    int Pending(AdNetwork network, AdKind kind) const;
    /// Answers the oldest waiting request of that network and kind; false when none waits.
    bool Fill(AdNetwork network, AdKind kind);
    /// An empty error uses the network's configured failure name.
    bool Fail(AdNetwork network, AdKind kind, const std::string& error = {});
    /// Fills every waiting request, and those that the answers lead to; returns how many.
    int FillAll();
    /// The next show on that network fails with this error name.
    void FailNextShow(AdNetwork network, const std::string& error);

    bool Showing() const;
    AdNetwork ShowingNetwork() const;
    AdKind ShowingKind() const;
    bool RewardEarned() const;
    /// Ends a rewarded video's countdown now.
    void EarnReward();
    /// The player closes the shown ad (before a rewarded video's end: a skip).
    void CloseAd();
    /// The shown ad stops with an error.
    void AbortAd();
    /// The player taps the ad.
    void ClickAd();
    bool BannerShown() const;

  private:
    std::shared_ptr<SimCore> core_;
    std::unique_ptr<admob::Sdk> admob_;
    std::unique_ptr<applovin::Sdk> applovin_;
    std::unique_ptr<kavra::Sdk> kavra_;
};

}  // namespace bb
