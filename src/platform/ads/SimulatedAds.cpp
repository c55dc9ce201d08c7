// The simulated networks as an engine system, and what tests and the bot script through it.
#include "platform/ads/SimulatedAds.h"

#include <ostream>

#include "platform/ads/SimCore.h"

namespace bb {

// Presents the simulated networks to the engine as one system, which owns the shared SimCore and
// the three SDK objects built around it. Callers reach the SDKs through AdNetworks::Current, which
// is null without a current engine. Requests wait in the core until AfterUpdate ticks it or a test
// answers them with Fill, Fail or FillAll, and the other scripting calls are forwarded to the same
// core.
AdNetworks* AdNetworks::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<AdNetworks>() : nullptr;
}

const char* NetworkName(AdNetwork network) {
    switch (network) {
        case AdNetwork::AdMob:
            return "AdMob";
        case AdNetwork::AppLovin:
            return "AppLovin";
        case AdNetwork::Kavra:
            return "Kavra";
    }
    return "?";
}

std::ostream& operator<<(std::ostream& out, AdNetwork network) {
    return out << NetworkName(network);
}

const char* KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Initialization:
            return "initialisation";
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded video";
        case AdKind::AppOpen:
            return "app open";
    }
    return "?";
}

std::string TestAdLabel(AdNetwork network, AdKind kind) {
    // The escape is the middle dot between the parts.
    return std::string("Test ad \u00b7 ") + NetworkName(network) + " \u00b7 " + KindName(kind);
}

// Only the flag changes: a rewarded video still lasts the default 5 seconds, while loadSeconds no
// longer matters.
SimulatedAdsConfig SimulatedAdsConfig::Scripted() {
    SimulatedAdsConfig config;
    config.scripted = true;
    return config;
}

SimulatedAdNetworks::SimulatedAdNetworks(Engine& engine, SimulatedAdsConfig config)
    : core_(std::make_shared<SimCore>(engine, std::move(config))),
      admob_(MakeSimulatedAdMob(core_)),
      applovin_(MakeSimulatedAppLovin(core_)),
      kavra_(MakeSimulatedKavra(core_)) {}

SimulatedAdNetworks::~SimulatedAdNetworks() = default;

SimulatedAdNetworks& SimulatedAdNetworks::Install(Engine& engine, SimulatedAdsConfig config) {
    // Ownership passes to the engine with the unique_ptr; the caller only borrows the returned
    // reference.
    auto* system = static_cast<SimulatedAdNetworks*>(
        engine.AddSystem(std::make_unique<SimulatedAdNetworks>(engine, std::move(config))));
    return *system;
}

SimulatedAdNetworks* SimulatedAdNetworks::Current() {
    // The cast also gives nullptr when the installed networks are of another implementation.
    return dynamic_cast<SimulatedAdNetworks*>(AdNetworks::Current());
}

admob::Sdk& SimulatedAdNetworks::AdMob() {
    return *admob_;
}
applovin::Sdk& SimulatedAdNetworks::AppLovin() {
    return *applovin_;
}
kavra::Sdk& SimulatedAdNetworks::Kavra() {
    return *kavra_;
}

// The frame time is ignored because the core reads unscaled time, so a countdown goes on while an
// ad covers the game.
void SimulatedAdNetworks::AfterUpdate(float) {
    core_->Tick();
}

const SimulatedAdsConfig& SimulatedAdNetworks::Config() const {
    return core_->Config();
}
int SimulatedAdNetworks::Pending(AdNetwork network, AdKind kind) const {
    return core_->Pending(network, kind);
}
bool SimulatedAdNetworks::Fill(AdNetwork network, AdKind kind) {
    // An empty error means filled. A refused request still reports its own error, so true says
    // that a request was answered, not that it filled.
    return core_->AnswerOldest(network, kind, {});
}
bool SimulatedAdNetworks::Fail(AdNetwork network, AdKind kind, const std::string& error) {
    // For AdMob, for example, an empty error becomes NoFill unless the configuration says
    // otherwise.
    return core_->AnswerOldest(network, kind,
                               error.empty() ? Config().failure[size_t(network)] : error);
}
int SimulatedAdNetworks::FillAll() {
    return core_->AnswerAll();
}
void SimulatedAdNetworks::FailNextShow(AdNetwork network, const std::string& error) {
    core_->FailNextShow(network, error);
}
bool SimulatedAdNetworks::Showing() const {
    return core_->Showing();
}
AdNetwork SimulatedAdNetworks::ShowingNetwork() const {
    // AdMob is also the result when no ad is up, so ask Showing first.
    return core_->Shown() ? core_->Shown()->network : AdNetwork::AdMob;
}
AdKind SimulatedAdNetworks::ShowingKind() const {
    // No ad up gives Initialization.
    return core_->Shown() ? core_->Shown()->kind : AdKind::Initialization;
}
bool SimulatedAdNetworks::RewardEarned() const {
    return core_->RewardEarned();
}
void SimulatedAdNetworks::EarnReward() {
    core_->EarnReward();
}
void SimulatedAdNetworks::CloseAd() {
    // Passed as Completed even during a countdown; End turns it into a skip if the reward is still
    // unearned.
    core_->End(AdEnd::Completed);
}
void SimulatedAdNetworks::AbortAd() {
    // Reported as failed even when the reward was already earned.
    core_->End(AdEnd::Failed);
}
void SimulatedAdNetworks::ClickAd() {
    core_->Click();
}
bool SimulatedAdNetworks::BannerShown() const {
    return core_->BannerShown();
}

}  // namespace bb
