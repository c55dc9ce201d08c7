// The animation controller component: parameters, states and crossfades that pose the named
// parts of a box model, with clip events and root motion.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace bb {

class Animator;

/// A behaviour that takes its object's root motion itself (a character body that turns it into
/// velocity). While one is enabled on the object, the animator moves nothing by itself.
class RootMotionReceiver {
  public:
    virtual ~RootMotionReceiver() = default;
    /// After each update of the animator; DeltaPosition() holds that update's displacement.
    virtual void OnAnimatorMove(Animator& animator) = 0;
};

/// Plays a controller file (anim/controllers/NAME.json) on its object and the parts below it.
/// The AnimationSystem advances every enabled animator once per frame by scaled time.
class Animator : public Behaviour {
    BB_COMPONENT(Animator, Behaviour)
  public:
    std::string controller;  // controller name; may change at run time (starts it afresh)
    float speed = 1;         // playback factor over every state's own speed
    /// Without a RootMotionReceiver on the object, moves the object by the root motion.
    bool applyRootMotion = false;
    /// Parts the controller animates that this model lacks on purpose (a four-legged creature
    /// on a two-armed controller): their tracks are skipped without a warning.
    std::vector<std::string> absentParts;

    // Parameters. A name the controller lacks, or of another kind, is warned about once.
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    /// Works on bool and trigger parameters alike.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    /// Stays set until a transition that tests it fires (or ResetTrigger).
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(std::string_view name) const;

    /// Enters a state from its start at once (shown by the next update).
    void Play(const std::string& state);
    /// Enters a state from its start, fading over `duration` seconds from the current pose.
    void CrossFade(const std::string& state, float duration);
    /// Back to the initial state and the parameters' defaults; parts back to their rest pose
    /// (as found when first bound) and found again by path.
    void Rebind();
    /// Advances by `seconds` (0 applies state changes and poses without moving time).
    void Evaluate(float seconds);

    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const;
    bool IsInTransition() const { return fading_; }
    /// Of the current state; loops count up (1.5 is halfway through the second pass).
    float NormalizedTime() const { return static_cast<float>(time_); }
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    /// World displacement of the root over the last update.
    Vec3 DeltaPosition() const { return deltaPosition_; }
    /// The controller in use; nullptr while none is named or its file is bad.
    const AnimatorController* Controller() const;

    void Awake() override;
    void Start() override;

  private:
    struct Slot {
        Ref<Transform> target;
        Vec3 restPosition{0};
        Quat restRotation{1, 0, 0, 0};
    };
    struct Pose {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        uint8_t written = 0;
    };
    struct Blend {
        int a = -1, b = -1;  // motions around the parameter's value (equal at the ends)
        float weight = 0;    // of b
    };
    struct PassedEvent {
        double at;
        const AnimationClip* clip;
        const ClipEvent* event;
    };

    bool Ready();
    void ResetPlayback();
    void Bind();
    void Enter(int state, float fadeSeconds);
    int Param(const std::string& name, ParamType a, ParamType b, const char* call) const;
    Blend BlendOf(const AnimState& state) const;
    void SampleMotion(const AnimMotion& m, double normalized, std::vector<Pose>& out) const;
    void SampleState(const AnimState& state, const Blend& blend, double normalized);
    bool Passes(const AnimTransition& t, double from, double to, bool looping) const;
    const AnimTransition* FindTransition(double from, double to, bool looping) const;
    void CollectEvents(const AnimationClip& clip, double from, double to);
    void Apply();
    void Dispatch(const PassedEvent& passed);
    void DeliverRootMotion();
    void WarnOnce(const std::string& key, const std::string& text) const;

    std::shared_ptr<const AnimatorController> ctrl_;
    std::string loadedName_;
    bool loadTried_ = false;
    std::vector<float> params_;
    std::vector<Slot> slots_;
    bool bound_ = false;
    int state_ = -1;
    double time_ = 0;    // normalised time of the current state
    bool fresh_ = true;  // entered and not yet advanced: its start still counts as passed
    bool fading_ = false;
    float fadeElapsed_ = 0, fadeDuration_ = 0;
    std::vector<Pose> fadeFrom_, pose_, scratch_;
    std::vector<PassedEvent> passed_;
    Vec3 deltaPosition_{0};
};

}  // namespace bb
