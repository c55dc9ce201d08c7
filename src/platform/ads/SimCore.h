// Inside the simulated networks: waiting requests, the shown test ad and the banners, shared by
// the three simulated SDKs.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/SimulatedAds.h"

namespace bb {

enum class AdEnd : uint8_t { Completed, Skipped, Failed };

class SimCore : public std::enable_shared_from_this<SimCore> {
  public:
    SimCore(Engine& engine, SimulatedAdsConfig config);
    ~SimCore();

    const SimulatedAdsConfig& Config() const { return config_; }
    /// Real seconds of the run: the networks answer in real time, whatever the time scale.
    double Now() const;

    // --- requests --------------------------------------------------------------------------------
    /// `error` is empty when the request filled.
    using Answer = std::function<void(const std::string& error)>;
    /// A request tied to `owner` is dropped once the owner is gone (an ad object let go).
    void Ask(AdNetwork network, AdKind kind, Answer answer, std::weak_ptr<const void> owner = {});
    /// A request the network refuses outright: answered with this error after the load latency
    /// (at the next tick when scripted).
    void Refuse(AdNetwork network, AdKind kind, std::string error, Answer answer,
                std::weak_ptr<const void> owner = {});
    int Pending(AdNetwork network, AdKind kind) const;
    bool AnswerOldest(AdNetwork network, AdKind kind, const std::string& error);
    int AnswerAll();
    void Tick();

    // --- the shown ad ----------------------------------------------------------------------------
    struct Presentation {
        AdNetwork network = AdNetwork::AdMob;
        AdKind kind = AdKind::Interstitial;
        std::function<void()> opened;
        std::function<void()> rewarded;
        std::function<void()> clicked;
        std::function<void(AdEnd)> closed;
    };
    /// Puts the test screen up and calls `opened`; false when another ad is up.
    bool Present(Presentation presentation);
    bool Showing() const { return showing_.has_value(); }
    const Presentation* Shown() const { return showing_ ? &*showing_ : nullptr; }
    bool RewardEarned() const { return rewardEarned_; }
    /// Seconds left of a rewarded video's countdown.
    double RewardSecondsLeft() const;
    void EarnReward();
    void End(AdEnd end);
    void Click();
    void FailNextShow(AdNetwork network, std::string error);
    /// The error name the next show on that network fails with, once.
    std::optional<std::string> TakeShowFailure(AdNetwork network);

    // --- banners ---------------------------------------------------------------------------------
    GameObject* MakeBanner(admob::AdPosition position, admob::AdSize size);
    bool BannerShown() const;

  private:
    struct Request {
        AdNetwork network;
        AdKind kind;
        double due;  // < 0: waits for the test
        std::string forcedError;
        bool forced = false;
        Answer answer;
        std::weak_ptr<const void> owner;
        bool owned = false;
        bool Dropped() const { return owned && owner.expired(); }
    };
    void DropOrphans();
    std::string Outcome(const Request& r);
    void Run(Request request, const std::string& error);

    Engine& engine_;
    SimulatedAdsConfig config_;
    std::mt19937_64 rng_;
    std::vector<Request> requests_;
    std::optional<Presentation> showing_;
    double shownAt_ = 0;
    bool rewardEarned_ = false;
    Ref<GameObject> screen_;
    std::vector<Ref<GameObject>> banners_;
    std::array<std::optional<std::string>, 3> showFailures_;
};

/// A sentence for the log about a simulated error name.
std::string SimMessage(const std::string& error);

std::unique_ptr<admob::Sdk> MakeSimulatedAdMob(std::weak_ptr<SimCore> core);
std::unique_ptr<applovin::Sdk> MakeSimulatedAppLovin(std::weak_ptr<SimCore> core);
std::unique_ptr<kavra::Sdk> MakeSimulatedKavra(std::weak_ptr<SimCore> core);

/// The full-screen test ad for the shown presentation, kept across scene loads.
GameObject* BuildTestAdScreen(Engine& engine, std::weak_ptr<SimCore> core, AdNetwork network,
                              AdKind kind);
/// A banner strip labelled as a test ad; it takes no presses, so controls under it still work.
GameObject* BuildTestBanner(Engine& engine, admob::AdPosition position, admob::AdSize size);

}  // namespace bb
