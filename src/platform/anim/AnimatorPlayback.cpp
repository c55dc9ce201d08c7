// One animator update: time, transitions, the pose of the parts, events and root motion.
#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"

namespace bb {
namespace {
// Moves the current state forward by one time step and writes the resulting pose to the transforms
// of the animated parts. Evaluate drives it: BlendOf picks one or two motions, CollectEvents
// gathers what the step passed, SampleState fills pose_ and Apply writes it out. FindTransition
// then looks for the next state, and only after that do event handlers and root motion receivers
// run. Time is counted in passes of the clip, so 1.5 is halfway through the second pass. Each Pose
// marks its valid channels in written; unmarked channels can hold values from earlier samples.
constexpr uint8_t kRot = AnimatorController::ChannelRotation;
constexpr uint8_t kPos = AnimatorController::ChannelPosition;

// The first motion decides for a whole blend. This steers the exit time test only; CollectEvents
// goes by the flag of its own clip.
bool Loops(const AnimState& s) {
    return !s.motions.empty() && s.motions.front().clip->loop;
}
}  // namespace

Animator::Blend Animator::BlendOf(const AnimState& s) const {
    Blend b;
    if (s.motions.empty())
        return b;
    const int last = static_cast<int>(s.motions.size()) - 1;
    b.a = b.b = 0;
    if (s.blendParameter < 0 || last == 0)
        return b;
    float v = params_[static_cast<size_t>(s.blendParameter)];
    if (v >= s.motions.back().threshold) {
        b.a = b.b = last;
        return b;
    }
    for (int i = 0; i < last; ++i) {
        float lo = s.motions[static_cast<size_t>(i)].threshold;
        float hi = s.motions[static_cast<size_t>(i) + 1].threshold;
        // Thresholds rise, so the first upper bound above v closes the right span. With thresholds
        // 0, 2 and 6 and v = 3, the span is 2 to 6: a = 1, b = 2 and weight = (3 - 2) / (6 - 2) =
        // 0.25.
        if (v < hi) {
            b.a = i;
            b.b = i + 1;
            b.weight = v <= lo ? 0.0f : (v - lo) / (hi - lo);
            if (v <= lo)
                b.b = i;
            return b;
        }
    }
    // A NaN parameter fails every comparison above and ends here with the first motion.
    return b;
}

void Animator::SampleMotion(const AnimMotion& m, double normalized, std::vector<Pose>& out) const {
    // Clearing the marks is enough: old rotations and positions stay in place, but readers check a
    // channel's bit before they use it.
    for (Pose& p : out)
        p.written = 0;
    const AnimationClip& clip = *m.clip;
    const float t = clip.ClipTime(normalized);
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const ClipTrack& track = clip.tracks[i];
        const size_t slot = static_cast<size_t>(m.slots[i]);
        Pose& p = out[slot];
        const Slot& s = slots_[slot];
        if (!track.rotation.empty()) {
            Quat q = SampleRotation(track.rotation, t);
            p.rotation = track.relative ? s.restRotation * q : q;
            p.written |= kRot;
        }
        if (!track.position.empty()) {
            Vec3 v = SamplePosition(track.position, t);
            p.position = track.relative ? s.restPosition + v : v;
            p.written |= kPos;
        }
    }
}

void Animator::SampleState(const AnimState& s, const Blend& blend, double normalized) {
    if (blend.a < 0) {
        for (Pose& p : pose_)
            p.written = 0;
        return;
    }
    SampleMotion(s.motions[static_cast<size_t>(blend.a)], normalized, pose_);
    if (blend.b == blend.a)
        return;
    // The second motion needs its own buffer, since pose_ still holds the first. Both are sampled
    // at the same normalized time, which keeps clips of different lengths in step.
    SampleMotion(s.motions[static_cast<size_t>(blend.b)], normalized, scratch_);
    const float w = blend.weight;
    for (size_t i = 0; i < pose_.size(); ++i) {
        Pose& a = pose_[i];
        const Pose& b = scratch_[i];
        if (!(a.written | b.written))
            continue;
        // A part only one clip animates blends against its rest pose.
        const Slot& rest = slots_[i];
        if ((a.written | b.written) & kRot) {
            Quat qa = (a.written & kRot) ? a.rotation : rest.restRotation;
            Quat qb = (b.written & kRot) ? b.rotation : rest.restRotation;
            a.rotation = Math::Slerp(qa, qb, w);
        }
        if ((a.written | b.written) & kPos) {
            Vec3 pa = (a.written & kPos) ? a.position : rest.restPosition;
            Vec3 pb = (b.written & kPos) ? b.position : rest.restPosition;
            a.position = pa + (pb - pa) * w;
        }
        // Merged last, because the choices above depend on which of the two motions wrote each
        // channel.
        a.written |= b.written;
    }
}

bool Animator::Passes(const AnimTransition& t, double from, double to, bool looping) const {
    if (t.hasExitTime) {
        bool reached;
        // For exitTime 0.8, a step from 0.75 to 0.85 qualifies by its fraction. A step from 0.75
        // to 1.05 has the fraction 0.05 but crosses the loop end, so it qualifies as well.
        if (looping && t.exitTime < 1) {
            // Once per pass: from that point of the loop on, or a loop end crossed this update.
            reached = to - std::floor(to) >= t.exitTime || std::floor(to) > std::floor(from);
        } else {
            reached = to >= t.exitTime;
        }
        if (!reached)
            return false;
    }
    for (const AnimCondition& c : t.conditions) {
        const float v = params_[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.kind) {
            case ConditionKind::Greater:
                ok = v > c.value;
                break;
            case ConditionKind::Less:
                ok = v < c.value;
                break;
            case ConditionKind::True:
            case ConditionKind::TriggerSet:
                ok = v != 0;
                break;
            case ConditionKind::False:
                ok = v == 0;
                break;
            case ConditionKind::Equals:
                ok = v == c.value;
                break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Any-state transitions come before those of the current state, and within a list the first that
// passes wins, so file order is priority. The result points into the controller; null means stay.
const AnimTransition* Animator::FindTransition(double from, double to, bool looping) const {
    for (const AnimTransition& t : ctrl_->anyState) {
        // Leading back into the state it is in would restart it on every update.
        if (t.to == state_ && !t.toSelf)
            continue;
        if (Passes(t, from, to, looping))
            return &t;
    }
    for (const AnimTransition& t : ctrl_->states[static_cast<size_t>(state_)].transitions) {
        if (Passes(t, from, to, looping))
            return &t;
    }
    return nullptr;
}

// Adds one entry to passed_ for each pass of an event, so a long step over several loops repeats
// it. With at = 0.25, from = 0.9 and to = 2.3, first is 1 and last is 2, which gives the times
// 1.25 and 2.25.
void Animator::CollectEvents(const AnimationClip& clip, double from, double to) {
    for (const ClipEvent& e : clip.events) {
        const double at = e.time / clip.length;
        // Passes k of the event lie at at + k; the window is (from, to], or [from, to] for a
        // state just entered so that an event at its start counts.
        double first = fresh_ ? std::ceil(from - at) : std::floor(from - at) + 1;
        double last = std::floor(to - at);
        first = std::max(first, 0.0);
        if (!clip.loop)
            last = std::min(last, 0.0);
        for (double k = first; k <= last; ++k)
            passed_.push_back(PassedEvent{at + k, &clip, &e});
    }
}

void Animator::Evaluate(float seconds) {
    if (!IsActiveAndEnabled() || !Ready())
        return;
    if (!bound_)
        Bind();
    // Negative steps and speeds count as zero, so time does not run backwards here.
    const float dt = std::max(seconds, 0.0f);
    const float playback = std::max(speed, 0.0f);
    const AnimState& s = ctrl_->states[static_cast<size_t>(state_)];
    const Blend blend = BlendOf(s);

    float rate = playback * s.speed;
    if (s.speedParameter >= 0)
        rate *= std::max(params_[static_cast<size_t>(s.speedParameter)], 0.0f);
    // Without motions the length is 1, so exit times of such a state count in seconds at normal
    // speed.
    float length = 1;
    if (blend.a >= 0) {
        float la = s.motions[static_cast<size_t>(blend.a)].clip->length;
        float lb = s.motions[static_cast<size_t>(blend.b)].clip->length;
        length = la + (lb - la) * blend.weight;
    }
    const double from = time_;
    // Dividing by length turns seconds into passes: 0.1 seconds at rate 2 in a 0.5 second clip
    // adds 0.4.
    const double to = time_ + static_cast<double>(dt) * rate / length;

    passed_.clear();
    Vec3 localDelta(0);
    // An update that does not move time passes no events and gives no root motion. It also keeps
    // fresh_, so an event at the very start waits for the first real step.
    if (to > from) {
        if (blend.a >= 0) {
            // Events come from the motion that dominates the blend, so footsteps do not double.
            const AnimMotion& lead =
                s.motions[static_cast<size_t>(blend.weight < 0.5f ? blend.a : blend.b)];
            CollectEvents(*lead.clip, from, to);
            Vec3 da = s.motions[static_cast<size_t>(blend.a)].clip->RootDisplacement(from, to);
            Vec3 db = s.motions[static_cast<size_t>(blend.b)].clip->RootDisplacement(from, to);
            localDelta = da + (db - da) * blend.weight;
        }
        fresh_ = false;
    }
    time_ = to;

    SampleState(s, blend, time_);
    if (fading_) {
        // The fade follows the playback speed but not the state's own speed. It starts from the
        // fixed pose in fadeFrom_; the state left behind is not played on.
        fadeElapsed_ += dt * playback;
        const float w = std::min(1.0f, fadeElapsed_ / fadeDuration_);
        for (size_t i = 0; i < pose_.size(); ++i) {
            Pose& p = pose_[i];
            if (p.written & kRot)
                p.rotation = Math::Slerp(fadeFrom_[i].rotation, p.rotation, w);
            if (p.written & kPos)
                p.position = fadeFrom_[i].position + (p.position - fadeFrom_[i].position) * w;
        }
        fading_ = w < 1;
    }
    Apply();

    if (const AnimTransition* t = FindTransition(from, to, Loops(s))) {
        for (const AnimCondition& c : t->conditions) {
            // Only the triggers of the transition taken are reset; others stay set for later
            // updates.
            if (c.kind == ConditionKind::TriggerSet)
                params_[static_cast<size_t>(c.parameter)] = 0;
        }
        Enter(t->to, t->duration);
        // Without a fade the new state must show at once, or the old pose would stand until the
        // next update. s and blend still describe the state just left, so both are looked up anew.
        if (!fading_) {
            const AnimState& next = ctrl_->states[static_cast<size_t>(state_)];
            SampleState(next, BlendOf(next), 0);
            Apply();
        }
    }

    deltaPosition_ = GetTransform().Rotation() * localDelta;
    if (!passed_.empty()) {
        // CollectEvents adds event by event, not by time: events at 0.2 and 0.6 passed twice
        // arrive as 0.2, 1.2, 0.6, 1.6. Equal times keep their order in the clip.
        std::stable_sort(passed_.begin(), passed_.end(),
                         [](const PassedEvent& a, const PassedEvent& b) { return a.at < b.at; });
        // Handlers may change this animator (Play, Rebind, another Evaluate): work from a copy.
        const std::vector<PassedEvent> passed = passed_;
        passed_.clear();
        for (const PassedEvent& e : passed)
            Dispatch(e);
    }
    DeliverRootMotion();
}

// Writes marked channels only, so a part that no current motion drives keeps its transform. Slots
// with a null target are skipped.
void Animator::Apply() {
    for (size_t i = 0; i < pose_.size(); ++i) {
        const Pose& p = pose_[i];
        Transform* t = p.written ? slots_[i].target.Get() : nullptr;
        if (!t)
            continue;
        if (p.written & kRot)
            t->SetLocalRotation(p.rotation);
        if (p.written & kPos)
            t->SetLocalPosition(p.position);
    }
}

// Calls the named operation on each component that has it, not just on the first.
void Animator::Dispatch(const PassedEvent& passed) {
    const ClipEvent& e = *passed.event;
    GameObject& object = GetGameObject();
    bool received = false;
    // Index loop: a handler may add components to the object.
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        const OpInfo* op = c->GetType().FindOp(e.op);
        if (!op)
            continue;
        received = true;
        // If the event's value does not fit the operation's argument kind, arg stays as
        // constructed and the call is still made.
        OpArg arg;
        const Json& j = e.arg;
        switch (op->argKind) {
            case 1:
                // The clip reader keeps numbers within a float's range, not an int's.
                if (j.is_number() && std::fabs(j.get<double>()) < 2147483648.0)
                    arg = static_cast<int>(j.get<double>());
                break;
            case 2:
                if (j.is_number())
                    arg = j.get<float>();
                break;
            case 3:
                if (j.is_boolean())
                    arg = j.get<bool>();
                break;
            case 4:
                if (j.is_string())
                    arg = j.get<std::string>();
                break;
            case 5:
                // A text names a part below the animated object.
                if (j.is_string()) {
                    Transform* t = GetTransform().Find(j.get<std::string>());
                    arg = Ref<GameObject>(t ? &t->GetGameObject() : nullptr);
                }
                break;
            default:
                break;
        }
        op->call(*c, arg);
    }
    if (!received) {
        WarnOnce("event:" + passed.clip->name + ":" + e.op + ":" + object.Name(),
                 "animation event '" + e.op + "' of clip '" + passed.clip->name +
                     "': nothing on '" + GetTransform().Path() + "' has that operation");
    }
}

// Receivers take over root motion: once one has been called, the animator does not move the object
// itself, whatever applyRootMotion says. They are called even when the movement is zero.
void Animator::DeliverRootMotion() {
    GameObject& object = GetGameObject();
    bool received = false;
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        auto* receiver = dynamic_cast<RootMotionReceiver*>(c);
        if (!receiver)
            continue;
        auto* b = dynamic_cast<Behaviour*>(c);
        if (b && !b->IsActiveAndEnabled())
            continue;
        received = true;
        receiver->OnAnimatorMove(*this);
    }
    if (!received && applyRootMotion && deltaPosition_ != Vec3(0))
        GetTransform().SetPosition(GetTransform().Position() + deltaPosition_);
}

}  // namespace bb
