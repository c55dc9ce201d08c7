// The simulated AppLovin MAX network: an SDK key, initialisation, and ad units by id.
#include <map>
#include <utility>

#include "platform/ads/SimCore.h"
#include "platform/core/Log.h"

namespace bb {
namespace {
using namespace applovin;

// Simulates an SDK that must be given a key and initialised before its ad units load. Each unit,
// named by kind and id, moves from Idle to Loading to Ready and back to Idle when shown or when a
// load fails. Loads and shows of both kinds share one path, which gets the matching event group by
// reference. Callbacks given to the core check a shared flag before touching this object, since
// they may run after it is destroyed.
constexpr size_t kKeyLength = 86;

class SimAppLovin final : public Sdk {
  public:
    explicit SimAppLovin(std::weak_ptr<SimCore> core) : core_(std::move(core)) {}
    // Callbacks hold their own copy of the pointer, so they can still read the flag after this
    // object is gone.
    ~SimAppLovin() override { *alive_ = false; }

    void SetSdkKey(const std::string& key) override { key_ = key; }
    // Does nothing if initialisation is done or under way. A missing or wrong-length key raises no
    // event and leaves both flags unset, so a later call with a corrected key can still succeed.
    void InitializeSdk() override {
        std::shared_ptr<SimCore> sim = core_.lock();
        if (!sim || initialized_ || initializing_)
            return;
        // The key itself is never written out: only what is wrong with it.
        // No key is the shipped default, not a fault: a player should not see it on every start.
        if (key_.empty()) {
            Log::Info("AppLovin: no SDK key is set (ads.applovin.sdk_key); AppLovin stays off");
            return;
        }
        if (key_.size() != kKeyLength) {
            Log::Warning(
                "AppLovin: the SDK key (ads.applovin.sdk_key) must be 86 characters, it "
                "has " +
                std::to_string(key_.size()) + "; AppLovin stays off");
            return;
        }
        initializing_ = true;
        sim->Ask(AdNetwork::AppLovin, AdKind::Initialization,
                 [this, alive = alive_](const std::string&) {
                     if (!*alive)
                         return;
                     initializing_ = false;
                     // Set before the event, so a handler can start loading ads at once.
                     initialized_ = true;
                     OnSdkInitializedEvent.Invoke(SdkConfiguration{true});
                 });
    }
    bool IsInitialized() const override { return initialized_; }

    void LoadInterstitial(const std::string& id) override {
        Load(AdKind::Interstitial, id, Interstitial);
    }
    bool IsInterstitialReady(const std::string& id) const override {
        return Ready(AdKind::Interstitial, id);
    }
    void ShowInterstitial(const std::string& id, const std::string&, const std::string&) override {
        Show(AdKind::Interstitial, id, Interstitial);
    }
    void LoadRewardedAd(const std::string& id) override { Load(AdKind::Rewarded, id, Rewarded); }
    bool IsRewardedAdReady(const std::string& id) const override {
        return Ready(AdKind::Rewarded, id);
    }
    void ShowRewardedAd(const std::string& id, const std::string&, const std::string&) override {
        Show(AdKind::Rewarded, id, Rewarded);
    }

  private:
    enum class State { Idle, Loading, Ready };
    // The map's operator[] adds a unit as Idle on first use, State's zero value.
    State& StateOf(AdKind kind, const std::string& id) { return units_[{kind, id}]; }
    // Uses find so that asking about an unknown id answers false without adding a unit.
    bool Ready(AdKind kind, const std::string& id) const {
        auto it = units_.find({kind, id});
        return it != units_.end() && it->second == State::Ready;
    }
    static AdInfo Info() { return AdInfo{"AppLovin (simulated)", 0.0015}; }
    static ErrorInfo ErrorNamed(const std::string& name) { return {name, SimMessage(name)}; }

    // Ignored without an event if the unit is already Loading or Ready, so repeated calls do not
    // stack up requests.
    void Load(AdKind kind, const std::string& id, AdEvents& events) {
        std::shared_ptr<SimCore> sim = core_.lock();
        if (!sim)
            return;
        State& state = StateOf(kind, id);
        if (state != State::Idle)
            return;
        state = State::Loading;
        // Capturing events by reference is sound only behind the alive check, because the group is
        // a member of this object.
        auto answer = [this, alive = alive_, kind, id, &events](const std::string& error) {
            if (!*alive)
                return;
            // The state changes before the event is raised: a loaded handler can show the ad, and
            // a failure handler can load again.
            StateOf(kind, id) = error.empty() ? State::Ready : State::Idle;
            if (error.empty()) {
                events.OnAdLoadedEvent.Invoke(id, Info());
            } else {
                events.OnAdLoadFailedEvent.Invoke(id, ErrorNamed(error));
            }
        };
        // Refusals use the same answer, which returns the unit to Idle so it can be retried.
        // Initialisation is checked first, so an empty id before it reports SDK_NOT_INITIALIZED.
        if (!initialized_) {
            sim->Refuse(AdNetwork::AppLovin, kind, "SDK_NOT_INITIALIZED", std::move(answer));
        } else if (id.empty()) {
            sim->Refuse(AdNetwork::AppLovin, kind, "INVALID_AD_UNIT_ID", std::move(answer));
        } else {
            sim->Ask(AdNetwork::AppLovin, kind, std::move(answer));
        }
    }

    void Show(AdKind kind, const std::string& id, AdEvents& events) {
        std::shared_ptr<SimCore> sim = core_.lock();
        if (!sim)
            return;
        if (!Ready(kind, id)) {
            events.OnAdDisplayFailedEvent.Invoke(id, ErrorNamed("AD_NOT_READY"), Info());
            return;
        }
        // Spent before the outcome is known, so a failed show needs a new load too, and a handler
        // can request the next ad while this one is showing.
        StateOf(kind, id) = State::Idle;
        if (std::optional<std::string> failure = sim->TakeShowFailure(AdNetwork::AppLovin)) {
            events.OnAdDisplayFailedEvent.Invoke(id, ErrorNamed(*failure), Info());
            return;
        }
        std::shared_ptr<bool> alive = alive_;
        SimCore::Presentation p;
        p.network = AdNetwork::AppLovin;
        p.kind = kind;
        // The revenue event exists only in the rewarded group, so it is raised on that member
        // directly and not through events.
        p.opened = [this, alive, kind, id, &events] {
            if (!*alive)
                return;
            events.OnAdDisplayedEvent.Invoke(id, Info());
            if (kind == AdKind::Rewarded)
                Rewarded.OnAdRevenuePaidEvent.Invoke(id, Info());
        };
        p.rewarded = [this, alive, id] {
            if (*alive)
                Rewarded.OnAdReceivedRewardEvent.Invoke(id, Reward{"reward", 1}, Info());
        };
        p.clicked = [alive, id, &events] {
            if (*alive)
                events.OnAdClickedEvent.Invoke(id, Info());
        };
        p.closed = [alive, id, &events](AdEnd) {
            if (*alive)
                events.OnAdHiddenEvent.Invoke(id, Info());
        };
        if (!sim->Present(std::move(p)))
            events.OnAdDisplayFailedEvent.Invoke(id, ErrorNamed("AD_ALREADY_SHOWING"), Info());
    }

    std::weak_ptr<SimCore> core_;
    // The SDK is held by a unique_ptr and has no weak pointer to itself to hand out, so this flag
    // does that job for its callbacks.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string key_;  // held in memory only
    bool initializing_ = false;
    bool initialized_ = false;
    // The kind is part of the key, so one id used for both an interstitial and a rewarded ad has
    // two separate states.
    std::map<std::pair<AdKind, std::string>, State> units_;
};
}  // namespace

std::unique_ptr<applovin::Sdk> MakeSimulatedAppLovin(std::weak_ptr<SimCore> core) {
    return std::make_unique<SimAppLovin>(std::move(core));
}

}  // namespace bb
