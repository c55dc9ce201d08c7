// Animator fields, parameters, state control and binding to the model's parts.
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/anim/AnimJson.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace bb {

// Holds an animator's parameters, controls its current state and binds the controller's paths to
// the object's parts. Ready is the gate for all of it: it loads the named controller when the name
// has changed and resets playback, and Controller() goes through it, so parameter and state calls
// see a matching controller. Bind then fills one slot per controller path with the part and its
// rest pose. Play, CrossFade and the setters only change state here; posing the parts is left to
// Evaluate.
BB_REFLECT(Animator) {
    // Checked as the scene is read, so a bad name is reported with its file and object.
    r.Field("controller", &Animator::controller, [](const std::string& name) {
        if (!name.empty())
            animjson::CheckAssetName(name, "controller");
    });
    r.Field("speed", &Animator::speed);
    r.Field("applyRootMotion", &Animator::applyRootMotion);
    r.Field("absentParts", &Animator::absentParts);
    r.Op("SetTrigger", &Animator::SetTrigger);
    r.Op("ResetTrigger", &Animator::ResetTrigger);
    r.Op("Play", &Animator::Play);
    r.Op("Rebind", &Animator::Rebind);
}

void Animator::Awake() {
    AnimationSystem::Of(Engine::Current()).Register(*this);
    // Loading here makes a bad controller fail the scene load rather than some later frame.
    Ready();
}

void Animator::Start() {
    // Bind dereferences the controller, so it may run only when Ready has returned true.
    if (Ready())
        Bind();
}

const AnimatorController* Animator::Controller() const {
    // Reading a controller on first use changes nothing a caller can observe.
    return const_cast<Animator*>(this)->Ready() ? ctrl_.get() : nullptr;
}

bool Animator::Ready() {
    // A failed load is remembered as well: until the name changes, later calls return false
    // without reading the file or reporting the error again.
    if (loadTried_ && loadedName_ == controller)
        return ctrl_ != nullptr;
    loadTried_ = true;
    loadedName_ = controller;
    ctrl_.reset();
    // Slots are indexed by the old controller's paths, so they cannot be kept. The rest poses go
    // with them, and the next Bind records the parts as they stand then.
    slots_.clear();
    bound_ = false;
    if (!controller.empty()) {
        try {
            ctrl_ = AnimationSystem::Of(Engine::Current()).Library().Controller(controller);
        } catch (const LoadError& e) {
            // The error is reported and not rethrown; the animator carries on with no controller,
            // an empty parameter list and state -1.
            Engine::Current().Fail(std::string(e.what()) + " (object '" + GetTransform().Path() +
                                   "')");
        }
    }
    ResetPlayback();
    return ctrl_ != nullptr;
}

void Animator::ResetPlayback() {
    // Values are rebuilt in the controller's parameter order, because Param returns an index into
    // that list which is used directly on params_. Triggers start unset whatever default they were
    // given.
    params_.clear();
    state_ = -1;
    if (ctrl_) {
        for (const AnimParameter& p : ctrl_->parameters)
            params_.push_back(p.type == ParamType::Trigger ? 0.0f : p.defaultValue);
        state_ = ctrl_->initialState;
    }
    time_ = 0;
    fresh_ = true;
    fading_ = false;
    // Passed events hold raw pointers into clip data, so none may remain once the controller that
    // keeps the clips alive is replaced.
    passed_.clear();
    deltaPosition_ = Vec3(0);
}

void Animator::Bind() {
    const size_t n = ctrl_->paths.size();
    // These vectors run parallel to the controller's paths. Resizing keeps existing slots, so
    // binding again to the same controller still knows the earlier rest poses.
    slots_.resize(n);
    pose_.resize(n);
    scratch_.resize(n);
    fadeFrom_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const std::string& path = ctrl_->paths[i];
        Transform* t = path.empty() ? &GetTransform() : GetTransform().Find(path);
        if (!t) {
            if (std::find(absentParts.begin(), absentParts.end(), path) == absentParts.end())
                WarnOnce("part:" + ctrl_->name + ":" + path,
                         "animator on '" + GetTransform().Path() + "': no part '" + path +
                             "' for controller '" + ctrl_->name + "'; its tracks are skipped");
            // An empty target marks a missing part, and the loops over slots skip it.
            slots_[i].target.Reset();
            continue;
        }
        // The rest pose is recorded only when the part is a different one. Recording it on every
        // bind would take an animated pose for the rest pose.
        if (slots_[i].target.Get() != t) {
            slots_[i].target = t;
            slots_[i].restPosition = t->LocalPosition();
            slots_[i].restRotation = t->LocalRotation();
        }
    }
    bound_ = true;
}

void Animator::Rebind() {
    if (!Ready())
        return;
    // If Ready has just loaded a new controller there are no slots yet, so nothing is restored and
    // Bind records the current pose.
    for (size_t i = 0; i < slots_.size(); ++i) {
        Transform* t = slots_[i].target.Get();
        if (!t)
            continue;
        // Only channels that some clip animates are put back. A part with rotation alone keeps the
        // position other code has given it.
        if (ctrl_->channels[i] & AnimatorController::ChannelRotation)
            t->SetLocalRotation(slots_[i].restRotation);
        if (ctrl_->channels[i] & AnimatorController::ChannelPosition)
            t->SetLocalPosition(slots_[i].restPosition);
    }
    ResetPlayback();
    Bind();
}

void Animator::Enter(int state, float fadeSeconds) {
    // Without bound slots there is no pose to fade from, so the state is entered as a cut.
    if (fadeSeconds > 0 && bound_) {
        for (size_t i = 0; i < slots_.size(); ++i) {
            // The start pose is read from the parts themselves, so a crossfade begun during
            // another one continues from the blended pose on screen.
            if (Transform* t = slots_[i].target.Get())
                fadeFrom_[i] = Pose{t->LocalPosition(), t->LocalRotation(), 0};
        }
        fading_ = true;
        fadeElapsed_ = 0;
        fadeDuration_ = fadeSeconds;
    } else {
        fading_ = false;
    }
    state_ = state;
    time_ = 0;
    fresh_ = true;
}

void Animator::Play(const std::string& state) {
    CrossFade(state, 0);
}

void Animator::CrossFade(const std::string& state, float duration) {
    if (!Ready())
        return;
    int index = ctrl_->FindState(state);
    // An unknown state leaves the current state and any running fade as they were.
    if (index < 0) {
        WarnOnce("state:" + ctrl_->name + ":" + state, "animator on '" + GetTransform().Path() +
                                                           "': controller '" + ctrl_->name +
                                                           "' has no state '" + state + "'");
        return;
    }
    Enter(index, duration);
}

const std::string& Animator::CurrentStateName() const {
    // The function returns a reference, so the empty name needs an object that outlives the call.
    static const std::string none;
    const AnimatorController* c = Controller();
    return c && state_ >= 0 ? c->states[static_cast<size_t>(state_)].name : none;
}

bool Animator::IsInState(std::string_view name) const {
    // The controller test matters for an empty `name`, which would otherwise match the empty state
    // name returned when there is no controller.
    return Controller() && CurrentStateName() == name;
}

// --- parameters ----------------------------------------------------------------------------

void Animator::WarnOnce(const std::string& key, const std::string& text) const {
    if (AnimationSystem::Of(Engine::Current()).Library().FirstTime(key))
        Log::Warning(text);
}

// Gives the index of a parameter of type `a` or `b`, or -1 after a warning that names `a` as the
// wanted type. SetBool passes Bool and Trigger, so a trigger is accepted there, while SetFloat
// passes Float twice and refuses an Int. Callers must test for -1 before indexing params_.
int Animator::Param(const std::string& name, ParamType a, ParamType b, const char* call) const {
    const AnimatorController* c = Controller();
    if (!c)
        return -1;
    int index = c->FindParameter(name);
    if (index >= 0) {
        ParamType t = c->parameters[static_cast<size_t>(index)].type;
        if (t == a || t == b)
            return index;
    }
    std::string problem = index < 0
                              ? "controller '" + c->name + "' has no " + ParamTypeName(a) +
                                    " parameter '" + name + "'"
                              : "parameter '" + name + "' of controller '" + c->name + "' is a " +
                                    ParamTypeName(c->parameters[static_cast<size_t>(index)].type) +
                                    ", not a " + ParamTypeName(a);
    // The key holds the call but not the object: animators sharing a controller warn once between
    // them, while SetFloat and GetFloat on the same bad name warn separately.
    WarnOnce("param:" + c->name + ":" + name + ":" + call,
             std::string(call) + ": " + problem + " (animator on '" + GetTransform().Path() + "')");
    return -1;
}

bool Animator::HasParameter(std::string_view name) const {
    const AnimatorController* c = Controller();
    return c && c->FindParameter(name) >= 0;
}

void Animator::SetFloat(const std::string& name, float value) {
    int i = Param(name, ParamType::Float, ParamType::Float, "SetFloat");
    if (i >= 0)
        params_[static_cast<size_t>(i)] = value;
}

float Animator::GetFloat(const std::string& name) const {
    int i = Param(name, ParamType::Float, ParamType::Float, "GetFloat");
    return i >= 0 ? params_[static_cast<size_t>(i)] : 0.0f;
}

void Animator::SetBool(const std::string& name, bool value) {
    int i = Param(name, ParamType::Bool, ParamType::Trigger, "SetBool");
    // On a trigger, true stores the same 1 as SetTrigger and false the same 0 as ResetTrigger.
    if (i >= 0)
        params_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(const std::string& name) const {
    int i = Param(name, ParamType::Bool, ParamType::Trigger, "GetBool");
    return i >= 0 && params_[static_cast<size_t>(i)] != 0;
}

void Animator::SetInteger(const std::string& name, int value) {
    int i = Param(name, ParamType::Int, ParamType::Int, "SetInteger");
    // Parameters share one float array, so integers are exact only up to 16,777,216 in magnitude.
    if (i >= 0)
        params_[static_cast<size_t>(i)] = static_cast<float>(value);
}

int Animator::GetInteger(const std::string& name) const {
    int i = Param(name, ParamType::Int, ParamType::Int, "GetInteger");
    return i >= 0 ? static_cast<int>(params_[static_cast<size_t>(i)]) : 0;
}

void Animator::SetTrigger(const std::string& name) {
    int i = Param(name, ParamType::Trigger, ParamType::Trigger, "SetTrigger");
    if (i >= 0)
        params_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    int i = Param(name, ParamType::Trigger, ParamType::Trigger, "ResetTrigger");
    if (i >= 0)
        params_[static_cast<size_t>(i)] = 0;
}

}  // namespace bb
