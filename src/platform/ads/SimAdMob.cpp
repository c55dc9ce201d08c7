// The simulated AdMob network: banner, interstitial, rewarded and app-open ad objects.
#include <utility>

#include "platform/ads/SimCore.h"

namespace bb {
namespace {
using namespace admob;

// Answers ad loads and shows through a shared simulation core instead of a real network. A load
// goes to the core, whose answer, an error name or an empty string for success, sets the ad's
// state and raises its events. A show uses up the load and hands the core a set of callbacks that
// raise the opening, reward and closing events. The core and the ads are held weakly on both
// sides, so either may go first, and the ads must be owned by a shared_ptr for their callbacks to
// reach them.
constexpr const char* kInvalidRequest = "InvalidRequest";
constexpr const char* kNotReady = "AdNotReady";
constexpr const char* kAlreadyShowing = "AdAlreadyShowing";
// What a simulated impression earns, in millionths of the currency.
constexpr int64_t kImpressionMicros = 1500;

AdError ErrorNamed(const std::string& name) {
    return {name, SimMessage(name)};
}

/// Loading shared by the one-shot full-screen ads and the banner: one request at a time.
template <class Self>
class Loader : public std::enable_shared_from_this<Self> {
  protected:
    Loader(std::weak_ptr<SimCore> core, std::string unit, AdKind kind)
        : core_(std::move(core)), unit_(std::move(unit)), kind_(kind) {}

    // Drops the call without any event while a request is pending, after Destroy, or once the core
    // is gone.
    void Request() {
        std::shared_ptr<SimCore> sim = core_.lock();
        if (!sim || loading_ || destroyed_)
            return;
        // Set before the core is asked, so an answer given inside the call would still find and
        // clear it.
        loading_ = true;
        // Holds the ad weakly: a pending request does not keep a released ad alive, and its answer
        // is then dropped.
        auto answer = [weak = this->weak_from_this()](const std::string& error) {
            if (auto self = weak.lock()) {
                // Cleared before the events are raised, so a failure handler can call LoadAd again
                // at once.
                self->loading_ = false;
                if (!self->destroyed_)
                    self->Answered(error);
            }
        };
        std::weak_ptr<const void> owner = this->weak_from_this();
        // An empty unit id is refused with a fixed error, through the same answer as a real
        // request, so callers see an ordinary load failure.
        if (unit_.empty()) {
            sim->Refuse(AdNetwork::AdMob, kind_, kInvalidRequest, std::move(answer), owner);
        } else {
            sim->Ask(AdNetwork::AdMob, kind_, std::move(answer), owner);
        }
    }

    std::weak_ptr<SimCore> core_;
    std::string unit_;
    AdKind kind_;
    bool loading_ = false;
    bool loaded_ = false;
    bool destroyed_ = false;
};

/// What the interstitial and the rewarded ad share: one load, then one show.
template <class Self, class Api>
class OneShot : public Api, public Loader<Self> {
  public:
    void LoadAd(const AdRequest&) override { this->Request(); }
    bool IsLoaded() const override { return this->loaded_; }
    // Final for this object: destroyed_ is never reset, so later loads are ignored and a pending
    // answer raises no event.
    void Destroy() override {
        this->destroyed_ = true;
        this->loaded_ = false;
    }
    void Answered(const std::string& error) {
        // Written before the event, so a handler of OnAdLoaded can call Show straight away.
        this->loaded_ = error.empty();
        if (this->loaded_) {
            this->OnAdLoaded.Invoke();
        } else {
            this->OnAdFailedToLoad.Invoke(ErrorNamed(error));
        }
    }

  protected:
    OneShot(std::weak_ptr<SimCore> core, std::string unit, AdKind kind)
        : Loader<Self>(std::move(core), std::move(unit), kind) {}
    /// The presentation of this ad, with its opening and closing events.
    SimCore::Presentation Presented(AdKind kind) {
        SimCore::Presentation p;
        p.network = AdNetwork::AdMob;
        p.kind = kind;
        // The callbacks outlive this call, so they hold the ad weakly; if it is released while on
        // screen, the remaining events are not raised.
        auto weak = this->weak_from_this();
        p.opened = [weak] {
            if (auto self = weak.lock())
                self->OnAdOpening.Invoke();
        };
        p.closed = [weak](AdEnd) {
            if (auto self = weak.lock())
                self->OnAdClosed.Invoke();
        };
        return p;
    }
};

class SimInterstitial final : public OneShot<SimInterstitial, InterstitialAd> {
  public:
    SimInterstitial(std::weak_ptr<SimCore> core, std::string unit)
        : OneShot(std::move(core), std::move(unit), AdKind::Interstitial) {}
    void Show() override {
        std::shared_ptr<SimCore> sim = core_.lock();
        if (!sim || !loaded_)
            return;
        // One load pays for one show, even a failed one; the next show needs a new LoadAd.
        loaded_ = false;
        // Kept as a named copy and not moved into Present, because closed is called from here when
        // the ad cannot be shown.
        SimCore::Presentation p = Presented(AdKind::Interstitial);
        // This kind has no show-failure event: an ad that cannot be shown closes at once, so
        // whoever waits for its end is not left waiting.
        if (sim->TakeShowFailure(AdNetwork::AdMob) || !sim->Present(p))
            p.closed(AdEnd::Failed);
    }
};

class SimRewarded final : public OneShot<SimRewarded, RewardedAd> {
  public:
    SimRewarded(std::weak_ptr<SimCore> core, std::string unit)
        : OneShot(std::move(core), std::move(unit), AdKind::Rewarded) {}
    // Unlike the interstitial, each way of failing while the core exists is reported through
    // OnAdFailedToShow: not loaded, a simulated failure, or another presentation in the way.
    void Show() override {
        std::shared_ptr<SimCore> sim = core_.lock();
        if (!sim)
            return;
        if (!loaded_) {
            OnAdFailedToShow.Invoke(ErrorNamed(kNotReady));
            return;
        }
        // Cleared before the failure check, so a failed show also uses up the load.
        loaded_ = false;
        if (std::optional<std::string> failure = sim->TakeShowFailure(AdNetwork::AdMob)) {
            OnAdFailedToShow.Invoke(ErrorNamed(*failure));
            return;
        }
        SimCore::Presentation p = Presented(AdKind::Rewarded);
        // The reward has its own callback, apart from closed, so closing the ad does not by itself
        // grant anything.
        p.rewarded = [weak = weak_from_this()] {
            if (auto self = weak.lock())
                self->OnUserEarnedReward.Invoke(Reward{"reward", 1});
        };
        if (!sim->Present(std::move(p)))
            OnAdFailedToShow.Invoke(ErrorNamed(kAlreadyShowing));
    }
};

class SimBanner final : public BannerView, public Loader<SimBanner> {
  public:
    SimBanner(std::weak_ptr<SimCore> core, std::string unit, AdSize size, AdPosition position)
        : Loader(std::move(core), std::move(unit), AdKind::Banner),
          size_(size),
          position_(position) {}
    ~SimBanner() override { RemoveStrip(); }
    void LoadAd(const AdRequest&) override { Request(); }
    void Show() override {
        hidden_ = false;
        Refresh();
    }
    void Hide() override {
        hidden_ = true;
        Refresh();
    }
    void Destroy() override {
        destroyed_ = true;
        loaded_ = false;
        RemoveStrip();
    }

    // A failed reload leaves loaded_ as it was, so a banner already on screen stays there.
    void Answered(const std::string& error) {
        if (!error.empty()) {
            OnAdFailedToLoad.Invoke(ErrorNamed(error));
            return;
        }
        loaded_ = true;
        // The strip is brought up to date before the event, so a handler that calls Hide acts on a
        // strip that already exists.
        Refresh();
        OnAdLoaded.Invoke();
    }
    // Brings the strip in line with the three flags. It is made only when first needed: after Hide
    // and then a successful load, visible is false and nothing is built; a later Show makes it
    // true and creates the strip.
    void Refresh() {
        const bool visible = loaded_ && !hidden_ && !destroyed_;
        if (visible && !strip_) {
            if (auto sim = core_.lock())
                strip_ = sim->MakeBanner(position_, size_);
        }
        if (GameObject* strip = strip_.Get())
            strip->SetActive(visible);
    }
    // Runs from both Destroy and the destructor; the reset reference makes the second run do
    // nothing.
    void RemoveStrip() {
        if (GameObject* strip = strip_.Get()) {
            strip->SetActive(false);
            // The destructor may run when no engine is current, and then only the deactivation
            // above is done. The call is qualified because the member Destroy would otherwise hide
            // the engine's function.
            if (Engine::HasCurrent())
                ::bb::Destroy(strip);
        }
        strip_.Reset();
    }

    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;
    Ref<GameObject> strip_;
};

// Handed out already loaded, so used_ is its whole state: it can be shown once, and Destroy before
// that turns Show into a no-op.
class SimAppOpen final : public AppOpenAd, public std::enable_shared_from_this<SimAppOpen> {
  public:
    explicit SimAppOpen(std::weak_ptr<SimCore> core) : core_(std::move(core)) {}
    void Destroy() override { used_ = true; }
    void Show() override {
        std::shared_ptr<SimCore> sim = core_.lock();
        if (!sim || used_)
            return;
        used_ = true;
        if (std::optional<std::string> failure = sim->TakeShowFailure(AdNetwork::AdMob)) {
            OnAdFailedToPresentFullScreenContent.Invoke(ErrorNamed(*failure));
            return;
        }
        auto weak = weak_from_this();
        SimCore::Presentation p;
        p.network = AdNetwork::AdMob;
        p.kind = AdKind::AppOpen;
        // One opening raises three events in a fixed order: presented, impression, then payment.
        p.opened = [weak] {
            if (auto self = weak.lock()) {
                self->OnAdDidPresentFullScreenContent.Invoke();
                self->OnAdDidRecordImpression.Invoke();
                self->OnPaidEvent.Invoke(AdValue{"USD", kImpressionMicros});
            }
        };
        p.closed = [weak](AdEnd) {
            if (auto self = weak.lock())
                self->OnAdDidDismissFullScreenContent.Invoke();
        };
        if (!sim->Present(std::move(p)))
            OnAdFailedToPresentFullScreenContent.Invoke(ErrorNamed(kAlreadyShowing));
    }

  private:
    std::weak_ptr<SimCore> core_;
    bool used_ = false;
};

class SimAdMob final : public Sdk {
  public:
    explicit SimAdMob(std::weak_ptr<SimCore> core) : core_(std::move(core)) {}
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override {
        return std::make_shared<SimBanner>(core_, unitId, size, position);
    }
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override {
        return std::make_shared<SimInterstitial>(core_, unitId);
    }
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override {
        return std::make_shared<SimRewarded>(core_, unitId);
    }
    void LoadAppOpen(const std::string& unitId, ScreenOrientation, const AdRequest&,
                     AppOpenLoaded done) override {
        std::shared_ptr<SimCore> sim = core_.lock();
        if (!sim)
            return;
        // Captures the core and not this SDK object, so the answer does not depend on the SDK
        // still existing.
        auto answer = [core = core_, done = std::move(done)](const std::string& error) {
            if (!done)
                return;
            if (error.empty()) {
                done(std::make_shared<SimAppOpen>(core), nullptr);
            } else {
                // The error lives on this stack frame, so the pointer is valid only during done; a
                // receiver that needs it later must copy it.
                const AdError failure = ErrorNamed(error);
                done(nullptr, &failure);
            }
        };
        if (unitId.empty()) {
            sim->Refuse(AdNetwork::AdMob, AdKind::AppOpen, kInvalidRequest, std::move(answer));
        } else {
            sim->Ask(AdNetwork::AdMob, AdKind::AppOpen, std::move(answer));
        }
    }

  private:
    std::weak_ptr<SimCore> core_;
};
}  // namespace

std::unique_ptr<admob::Sdk> MakeSimulatedAdMob(std::weak_ptr<SimCore> core) {
    return std::make_unique<SimAdMob>(std::move(core));
}

}  // namespace bb
