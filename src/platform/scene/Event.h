// A list of bound operations (button clicks, value changes) set up in scene data.
#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Reflection.h"

namespace bb {

/// Bindings name a target object, a component type on it and one of its operations,
/// optionally with an argument; code may add plain listeners too.
class Event {
  public:
    struct Binding {
        Ref<GameObject> target;
        const TypeInfo* type = nullptr;
        const OpInfo* op = nullptr;
        OpArg arg;
    };

    /// Calls every binding whose target still exists, then every listener.
    void Invoke() const;
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void AddBinding(Binding b) { bindings_.push_back(std::move(b)); }
    const std::vector<Binding>& Bindings() const { return bindings_; }
    size_t ListenerCount() const { return listeners_.size(); }

  private:
    friend struct FieldCodec<Event>;
    std::vector<Binding> bindings_;
    std::vector<std::function<void()>> listeners_;
};

template <>
struct FieldCodec<Event> {
    static std::string TypeName() { return "event bindings"; }
    static void Read(const Json& j, Event& out, FieldContext& ctx);
    /// Bindings are copied (targets inside a copied tree point into the copy); listeners are not.
    static void Copy(Event& dst, const Event& src, const RefRemap& remap);
};

}  // namespace bb
