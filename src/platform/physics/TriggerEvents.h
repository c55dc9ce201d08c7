// A scene trigger: a trigger collider whose entries and exits call operations bound in scene data.
#pragma once

#include <string>

#include "platform/scene/Engine.h"
#include "platform/scene/Event.h"

namespace bb {

/// Beside a trigger collider. `onEnter` / `onExit` run when a collider whose object carries
/// `tag` (any collider when empty) comes in or goes out; with `once` each runs at most once.
class TriggerEvents : public Behaviour {
    BB_COMPONENT(TriggerEvents, Behaviour)
  public:
    std::string tag;
    bool once = false;
    Event onEnter;
    Event onExit;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    bool Fired() const { return fired_; }

  private:
    bool Matches(const Collider& other) const;
    bool fired_ = false;
    bool exited_ = false;
};

}  // namespace bb
