// The simulated Kavra network: initialisation by game id, placements loaded and shown through
// the caller's listeners.
#include <map>
#include <utility>

#include "platform/ads/SimCore.h"

namespace bb {
namespace {
using namespace kavra;

/// A listener pointer that reads as none once its listener is gone.
template <class L>
struct Held {
    L* listener = nullptr;
    std::shared_ptr<LifeBlock> life;
    // A null listener gets no life block, so Get returns null for it too and callers need only one
    // test.
    explicit Held(L* l) : listener(l), life(l ? l->ListenerLife() : nullptr) {}
    L* Get() const { return life && life->alive ? listener : nullptr; }
};

// Each request wraps the caller's listener in Held and gives the core a callback that later
// updates initialized_ or ready_ and then tells the listener. A placement goes from Load to ready_
// to Show, and each show needs a fresh load. Once the core is gone, Initialize, Load and Show
// return without calling the listener.
class SimKavra final : public Sdk {
  public:
    explicit SimKavra(std::weak_ptr<SimCore> core) : core_(std::move(core)) {}
    // Callbacks queued in the core can outlive this object. They share this flag and return on
    // false before they touch any member.
    ~SimKavra() override { *alive_ = false; }

    void Initialize(const std::string& gameId, bool, InitializationListener* listener) override {
        std::shared_ptr<SimCore> sim = core_.lock();
        if (!sim)
            return;
        // alive is a copy of the shared pointer, so it can be read even after this object is
        // destroyed; it has to be tested before initialized_ is written.
        auto answer = [this, alive = alive_, held = Held(listener)](const std::string& error) {
            if (!*alive)
                return;
            InitializationListener* l = held.Get();
            if (!error.empty()) {
                // Stays Unknown unless the text matches one of the names below exactly:
                // INVALID_ARGUMENT finds its code, while NO_CONNECTION is reported as Unknown.
                InitializationError code = InitializationError::Unknown;
                for (auto e :
                     {InitializationError::InternalError, InitializationError::InvalidArgument,
                      InitializationError::AdBlockerDetected}) {
                    if (error == Name(e))
                        code = e;
                }
                if (l)
                    l->OnInitializationFailed(code, SimMessage(error));
                return;
            }
            // Set before the listener is told, so it can call Load from inside its callback, and
            // set even when the listener has gone.
            initialized_ = true;
            if (l)
                l->OnInitializationComplete();
        };
        if (gameId.empty()) {
            // The name comes from the load errors, but its text INVALID_ARGUMENT is the same among
            // the initialisation errors, so the loop above recognises it.
            sim->Refuse(AdNetwork::Kavra, AdKind::Initialization,
                        Name(kavra::LoadError::InvalidArgument), std::move(answer));
        } else {
            sim->Ask(AdNetwork::Kavra, AdKind::Initialization, std::move(answer));
        }
    }
    bool IsInitialized() const override { return initialized_; }

    void Load(const std::string& placementId, LoadListener* listener) override {
        std::shared_ptr<SimCore> sim = core_.lock();
        if (!sim)
            return;
        auto answer = [this, alive = alive_, placementId,
                       held = Held(listener)](const std::string& error) {
            if (!*alive)
                return;
            LoadListener* l = held.Get();
            if (error.empty()) {
                // Marked before the callback so the listener can show the ad at once. It is a
                // flag, not a count: two loads of one placement still allow one show.
                ready_[placementId] = true;
                if (l)
                    l->OnAdLoaded(placementId);
                return;
            }
            // ParseLoadError leaves code untouched for a name it does not know, so this default
            // has to be set first.
            kavra::LoadError code = kavra::LoadError::Unknown;
            ParseLoadError(error, code);
            if (l)
                l->OnAdFailedToLoad(placementId, code, SimMessage(error));
        };
        // Initialization stands for a placement that is not served. It must not reach Ask, because
        // Outcome lets that kind succeed without a draw and the placement would load.
        const AdKind kind = KindOf(placementId);
        // Tested before the placement, so an unserved placement also reports INITIALIZE_FAILED
        // until initialisation has succeeded.
        if (!initialized_) {
            sim->Refuse(AdNetwork::Kavra, kind, Name(kavra::LoadError::InitializeFailed),
                        std::move(answer));
        } else if (kind == AdKind::Initialization) {
            // A placement the game asks for but the network does not serve.
            sim->Refuse(AdNetwork::Kavra, AdKind::Interstitial,
                        Name(kavra::LoadError::InvalidArgument), std::move(answer));
        } else {
            sim->Ask(AdNetwork::Kavra, kind, std::move(answer));
        }
    }

    void Show(const std::string& placementId, ShowListener* listener) override {
        std::shared_ptr<SimCore> sim = core_.lock();
        Held<ShowListener> held(listener);
        if (!sim)
            return;
        // The lookup adds a false entry for a placement that was never loaded, which then reads as
        // not ready.
        if (!ready_[placementId]) {
            if (ShowListener* l = held.Get())
                l->OnShowFailure(placementId, ShowError::NotReady, SimMessage("NOT_READY"));
            return;
        }
        // Spent before the attempt, so a show that fails below, by script or because another ad is
        // up, also needs a new load.
        ready_[placementId] = false;
        // Taken only after the ready test, so a show without a loaded ad does not use up the
        // scripted failure. Its name reaches the listener through the message alone; the code is
        // InternalError whatever the name.
        if (std::optional<std::string> failure = sim->TakeShowFailure(AdNetwork::Kavra)) {
            if (ShowListener* l = held.Get())
                l->OnShowFailure(placementId, ShowError::InternalError, SimMessage(*failure));
            return;
        }
        SimCore::Presentation p;
        p.network = AdNetwork::Kavra;
        p.kind = KindOf(placementId);
        // The handlers capture the held listener and the placement by value and not this object,
        // so a shown ad can finish after the SDK object is gone.
        p.opened = [held, placementId] {
            if (ShowListener* l = held.Get())
                l->OnShowStart(placementId);
        };
        p.clicked = [held, placementId] {
            if (ShowListener* l = held.Get())
                l->OnShowClick(placementId);
        };
        // No rewarded handler is set, so the listener learns of the reward from this state alone:
        // End has already turned an early close into Skipped. A failed ad arrives as Unknown.
        p.closed = [held, placementId](AdEnd end) {
            const ShowCompletionState state =
                end == AdEnd::Completed ? ShowCompletionState::Completed
                : end == AdEnd::Skipped ? ShowCompletionState::Skipped
                                        : ShowCompletionState::Unknown;
            if (ShowListener* l = held.Get())
                l->OnShowComplete(placementId, state);
        };
        if (!sim->Present(std::move(p))) {
            if (ShowListener* l = held.Get())
                l->OnShowFailure(placementId, ShowError::AlreadyShowing,
                                 SimMessage("ALREADY_SHOWING"));
        }
    }

  private:
    /// Interstitial or Rewarded for the placements the network serves, else Initialization.
    AdKind KindOf(const std::string& placementId) const {
        // Without a core there is no configuration to compare with, so every placement counts as
        // not served.
        std::shared_ptr<SimCore> sim = core_.lock();
        if (!sim)
            return AdKind::Initialization;
        // If both settings name the same placement, it counts as an interstitial.
        if (placementId == sim->Config().kavraInterstitialPlacement)
            return AdKind::Interstitial;
        if (placementId == sim->Config().kavraRewardedPlacement)
            return AdKind::Rewarded;
        return AdKind::Initialization;
    }

    std::weak_ptr<SimCore> core_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool initialized_ = false;
    // True from a filled load until the show that spends it.
    std::map<std::string, bool> ready_;
};
}  // namespace

// Initialize compares error texts with these strings, so changing one changes which code a
// listener receives.
const char* kavra::Name(InitializationError error) {
    switch (error) {
        case InitializationError::Unknown:
            return "UNKNOWN";
        case InitializationError::InternalError:
            return "INTERNAL_ERROR";
        case InitializationError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case InitializationError::AdBlockerDetected:
            return "AD_BLOCKER_DETECTED";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UNKNOWN";
}

namespace {
// Serves both directions, Name and ParseLoadError, so the two cannot disagree. The first match
// wins, so each code and each text should appear once.
constexpr std::pair<kavra::LoadError, const char*> kLoadErrors[] = {
    {kavra::LoadError::Unknown, "UNKNOWN"},
    {kavra::LoadError::InitializeFailed, "INITIALIZE_FAILED"},
    {kavra::LoadError::InternalError, "INTERNAL_ERROR"},
    {kavra::LoadError::InvalidArgument, "INVALID_ARGUMENT"},
    {kavra::LoadError::NoFill, "NO_FILL"},
    {kavra::LoadError::Timeout, "TIMEOUT"},
};
}  // namespace

const char* kavra::Name(kavra::LoadError error) {
    for (const auto& [code, name] : kLoadErrors) {
        if (code == error)
            return name;
    }
    return "UNKNOWN";
}

// The match is exact, case and underscores included: NO_FILL is found, but NoFill returns false
// and leaves out as it was, although SimMessage accepts both.
bool kavra::ParseLoadError(const std::string& name, kavra::LoadError& out) {
    for (const auto& [code, text] : kLoadErrors) {
        if (name == text) {
            out = code;
            return true;
        }
    }
    return false;
}

const char* kavra::Name(ShowError error) {
    switch (error) {
        case ShowError::Unknown:
            return "UNKNOWN";
        case ShowError::NotInitialized:
            return "NOT_INITIALIZED";
        case ShowError::NotReady:
            return "NOT_READY";
        case ShowError::VideoPlayerError:
            return "VIDEO_PLAYER_ERROR";
        case ShowError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case ShowError::NoConnection:
            return "NO_CONNECTION";
        case ShowError::AlreadyShowing:
            return "ALREADY_SHOWING";
        case ShowError::InternalError:
            return "INTERNAL_ERROR";
    }
    return "UNKNOWN";
}

const char* kavra::Name(ShowCompletionState state) {
    switch (state) {
        case ShowCompletionState::Skipped:
            return "SKIPPED";
        case ShowCompletionState::Completed:
            return "COMPLETED";
        case ShowCompletionState::Unknown:
            return "UNKNOWN";
    }
    return "UNKNOWN";
}

// The network receives the core weakly and so does not keep it alive.
std::unique_ptr<kavra::Sdk> MakeSimulatedKavra(std::weak_ptr<SimCore> core) {
    return std::make_unique<SimKavra>(std::move(core));
}

}  // namespace bb
