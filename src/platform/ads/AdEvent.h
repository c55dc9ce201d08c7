// The events an ad SDK raises, with handlers tied to the object that subscribed them.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scene/Object.h"

namespace bb {

/// A list of handlers that an SDK calls on the main thread. A handler subscribed with an owner
/// is skipped once that owner is gone, so an adapter removed with its scene hears nothing more.
template <class... A>
class AdEvent {
  public:
    void Add(const Object* owner, std::function<void(A...)> fn) {
        handlers_.push_back({owner ? owner->Life() : nullptr, owner != nullptr, std::move(fn)});
    }
    void Invoke(A... args) const {
        // A handler may subscribe more handlers or drop the object that raises the event.
        const std::vector<Handler> handlers = handlers_;
        for (const Handler& h : handlers) {
            if (!h.tied || (h.life && h.life->alive))
                h.fn(args...);
        }
    }
    /// Handlers whose owner is still there.
    size_t Count() const {
        size_t n = 0;
        for (const Handler& h : handlers_)
            n += !h.tied || (h.life && h.life->alive);
        return n;
    }
    void Clear() { handlers_.clear(); }

  private:
    struct Handler {
        std::shared_ptr<LifeBlock> life;
        bool tied;
        std::function<void(A...)> fn;
    };
    std::vector<Handler> handlers_;
};

}  // namespace bb
