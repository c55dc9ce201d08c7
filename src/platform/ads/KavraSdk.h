// The Kavra ads SDK as the game calls it: initialise with a game id, then load and show
// placements, each call answered through a listener that the caller passes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/Object.h"

namespace bb::kavra {

enum class InitializationError : uint8_t {
    Unknown,
    InternalError,
    InvalidArgument,
    AdBlockerDetected
};
enum class LoadError : uint8_t {
    Unknown,
    InitializeFailed,
    InternalError,
    InvalidArgument,
    NoFill,
    Timeout
};
enum class ShowError : uint8_t {
    Unknown,
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError
};
enum class ShowCompletionState : uint8_t { Skipped, Completed, Unknown };

/// The SDK's names for its errors and states ("NO_FILL", "SKIPPED").
const char* Name(InitializationError error);
const char* Name(LoadError error);
const char* Name(ShowError error);
const char* Name(ShowCompletionState state);
/// The load error of that name; false for a name the SDK does not use.
bool ParseLoadError(const std::string& name, LoadError& out);

/// Base of the listeners: the SDK calls a listener only while it exists.
class Listener {
  public:
    Listener() : life_(std::make_shared<LifeBlock>()) {}
    virtual ~Listener() { life_->alive = false; }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    const std::shared_ptr<LifeBlock>& ListenerLife() const { return life_; }

  private:
    std::shared_ptr<LifeBlock> life_;
};

class InitializationListener : public virtual Listener {
  public:
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener : public virtual Listener {
  public:
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error,
                                  const std::string& message) = 0;
};

class ShowListener : public virtual Listener {
  public:
    virtual void OnShowFailure(const std::string& placementId, ShowError error,
                               const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

class Sdk {
  public:
    virtual ~Sdk() = default;
    virtual void Initialize(const std::string& gameId, bool testMode,
                            InitializationListener* listener) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Load(const std::string& placementId, LoadListener* listener) = 0;
    virtual void Show(const std::string& placementId, ShowListener* listener) = 0;
};

}  // namespace bb::kavra
