// Component accessors and the behaviour's routine and delayed-call operations.
#include "platform/scene/Component.h"

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace bb {

// Gives components access to their game object and turns a behaviour's requests into calls on the
// current engine. The name, tag and transform accessors read through the owning object, so they
// need the component to be attached. Routines and delayed calls are handed to the engine with this
// behaviour as owner, which is how the engine can stop them when the behaviour is destroyed.
// Except in SetEnabled, an engine must be running.
const TypeInfo& Component::StaticType() {
    static TypeInfo* info = [] {
        auto* t = new TypeInfo("Component", nullptr);
        return t;
    }();
    return *info;
}

Transform& Component::GetTransform() const {
    return gameObject_->GetTransform();
}
const std::string& Component::Name() const {
    return gameObject_->Name();
}
const std::string& Component::Tag() const {
    return gameObject_->Tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

BB_REFLECT(Behaviour) {}

void Behaviour::SetEnabled(bool enabled) {
    // Setting the same value again stops here, so OnEnable and OnDisable are not repeated.
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // With no engine running, just the flag changes and no callback follows.
    if (Engine::HasCurrent())
        Engine::Current().OnBehaviourEnabledChanged(*this, enabled);
}

bool Behaviour::IsActiveAndEnabled() const {
    // The pointer test comes before the activity test because gameObject_ is null until the
    // component is attached.
    return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    return Engine::Current().StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    Engine::Current().StopRoutine(handle);
}
void Behaviour::StopAllCoroutines() {
    Engine::Current().StopRoutinesOf(this);
}

void Behaviour::Invoke(std::function<void()> fn, float delay) {
    Engine::Current().AddInvoke(this, std::move(fn), delay, 0, false);
}

namespace {
std::function<void()> BoundCall(Behaviour* self, const std::string& op) {
    const OpInfo* info = self->GetType().FindOp(op);
    if (!info) {
        Log::Error("Invoke: " + self->GetType().Name() + " has no operation '" + op + "'");
        return nullptr;
    }
    // The bare self pointer relies on the engine cancelling this behaviour's calls when it is
    // destroyed.
    return [self, info] { info->call(*self, OpArg{}); };
}
}  // namespace

void Behaviour::Invoke(const std::string& op, float delay) {
    // An unknown operation yields an empty function: the error is logged and nothing is scheduled.
    if (auto fn = BoundCall(this, op))
        Invoke(std::move(fn), delay);
}

void Behaviour::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
    Engine::Current().AddInvoke(this, std::move(fn), delay, rate, true);
}

void Behaviour::InvokeRepeating(const std::string& op, float delay, float rate) {
    if (auto fn = BoundCall(this, op))
        InvokeRepeating(std::move(fn), delay, rate);
}

void Behaviour::CancelInvoke() {
    Engine::Current().CancelInvokes(this);
}
bool Behaviour::IsInvoking() const {
    return Engine::Current().HasInvokes(this);
}

}  // namespace bb
