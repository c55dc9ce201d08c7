// Reads controller files: parameters, states, transitions and the initial state.
#include "platform/anim/AnimJson.h"
#include "platform/anim/AnimReaders.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/core/Assets.h"

namespace bb {
using namespace animjson;

namespace {

// "Name": "trigger" or "Name": {"type": "float", "default": 0.5}
AnimParameter ReadParameter(const std::string& name, const Json& j) {
    AnimParameter p;
    p.name = name;
    // Points at the text that names the type: the value itself in the short form, its 'type'
    // member in the object form. One lookup then serves both.
    const Json* type = &j;
    if (j.is_object()) {
        CheckKeys(j, {"type", "default"});
        if (!j.contains("type"))
            throw LoadError("missing 'type'");
        type = &j["type"];
    }
    bool known = false;
    for (ParamType t : {ParamType::Float, ParamType::Int, ParamType::Bool, ParamType::Trigger}) {
        if (type->is_string() && type->get<std::string>() == ParamTypeName(t)) {
            p.type = t;
            known = true;
        }
    }
    if (!known)
        Within("'type'", [&] { ThrowExpected("one of float, int, bool, trigger", *type); });
    // The short form has no place for a default, so the parameter keeps the value AnimParameter
    // starts with.
    if (!j.is_object() || !j.contains("default"))
        return p;
    Within("'default'", [&] {
        const Json& d = j["default"];
        // All types share one float field, as the animator keeps its parameters in one list of
        // floats. A bool becomes 1 or 0, which Passes tests against zero.
        switch (p.type) {
            case ParamType::Float:
                p.defaultValue = JsonFloat(d, "a number");
                break;
            case ParamType::Int:
                p.defaultValue = static_cast<float>(JsonInt(d, "a whole number"));
                break;
            case ParamType::Bool:
                if (!d.is_boolean())
                    ThrowExpected("true or false", d);
                p.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
                break;
            case ParamType::Trigger:
                throw LoadError("a trigger has no default (it starts unset)");
        }
    });
    return p;
}

// Turns names in the JSON into indices of the controller being filled. Parameters and the names of
// all states must be in c_ before State or Transitions runs, or valid names are reported as
// unknown. CollectPaths comes last, since it walks the finished motions.
class ControllerReader {
  public:
    ControllerReader(AnimatorController& c, AnimationLibrary& library) : c_(c), library_(library) {}

    // Looks up the parameter named under key and returns its index, which playback uses directly
    // on its value list. The type check here is what lets Passes and BlendOf read the float
    // without asking for its type.
    int Parameter(const Json& object, const char* key, std::initializer_list<ParamType> allowed) {
        std::string name = RequiredText(object, key);
        return Within(Quoted(key), [&] {
            int index = c_.FindParameter(name);
            if (index < 0)
                throw LoadError("unknown parameter " + Quoted(name));
            bool ok = false;
            std::string want;
            for (ParamType t : allowed) {
                ok = ok || c_.parameters[static_cast<size_t>(index)].type == t;
                want += (want.empty() ? "" : " or ") + std::string(ParamTypeName(t));
            }
            if (!ok) {
                throw LoadError("parameter " + Quoted(name) + " is a " +
                                ParamTypeName(c_.parameters[static_cast<size_t>(index)].type) +
                                ", expected a " + want);
            }
            return index;
        });
    }

    // Serves both a state with a single clip and an entry of a blend, as both name it under
    // 'clip'. The threshold is set by Blend and the slots by CollectPaths.
    AnimMotion Motion(const Json& object) {
        std::string name = RequiredText(object, "clip");
        AnimMotion m;
        m.clip = Within("'clip'", [&] {
            // The name is checked before it is built into a path. The lookup that follows lets the
            // error show the path that was tried.
            CheckAssetName(name, "clip");
            if (!Assets::Exists(AnimationLibrary::ClipPath(name))) {
                throw LoadError("unknown clip " + Quoted(name) + " (no " +
                                AnimationLibrary::ClipPath(name) + ")");
            }
            return library_.Clip(name);
        });
        return m;
    }

    AnimCondition Condition(const Json& j) {
        RequireObject(j, "a condition {\"parameter\": name, ...}");
        CheckKeys(j, {"parameter", "greater", "less", "is", "equals"});
        AnimCondition cond;
        // Counts the tests given: two or more are refused, and none selects the trigger case at
        // the end.
        int tests = 0;
        for (const char* k : {"greater", "less", "is", "equals"})
            tests += j.contains(k) ? 1 : 0;
        if (tests > 1)
            throw LoadError("give one test: 'greater', 'less', 'is' or 'equals'");
        if (j.contains("greater") || j.contains("less")) {
            // An int may be compared with a fraction, since both sides are floats: 'greater' 2.5
            // passes from 3 on.
            cond.parameter = Parameter(j, "parameter", {ParamType::Float, ParamType::Int});
            cond.kind = j.contains("greater") ? ConditionKind::Greater : ConditionKind::Less;
            cond.value = RequiredNumber(j, j.contains("greater") ? "greater" : "less");
        } else if (j.contains("is")) {
            cond.parameter = Parameter(j, "parameter", {ParamType::Bool});
            // 'is' sets the kind and not the value, so {"is": false} becomes a condition that
            // passes while the parameter is 0.
            cond.kind = Bool(j, "is", true) ? ConditionKind::True : ConditionKind::False;
        } else if (j.contains("equals")) {
            cond.parameter = Parameter(j, "parameter", {ParamType::Int});
            cond.kind = ConditionKind::Equals;
            cond.value = static_cast<float>(
                Within("'equals'", [&] { return JsonInt(j["equals"], "a whole number"); }));
        } else {
            // Without a test the parameter must be a trigger: a bare bool is a likely slip.
            cond.parameter = Parameter(j, "parameter", {ParamType::Trigger});
            cond.kind = ConditionKind::TriggerSet;
        }
        return cond;
    }

    // 'toSelf' is accepted for any-state transitions only. A state's own transition may lead back
    // to itself without it, because FindTransition skips the current state just in the any-state
    // list.
    AnimTransition Transition(const Json& j, bool fromAnyState) {
        RequireObject(j, "a transition {\"to\": state, ...}");
        if (fromAnyState)
            CheckKeys(j, {"to", "conditions", "exitTime", "duration", "toSelf"});
        else
            CheckKeys(j, {"to", "conditions", "exitTime", "duration"});
        AnimTransition t;
        std::string to = RequiredText(j, "to");
        t.to = c_.FindState(to);
        if (t.to < 0)
            throw LoadError("'to': unknown state " + Quoted(to));
        if (j.contains("conditions")) {
            const Json& list = j["conditions"];
            if (!list.is_array())
                Within("'conditions'", [&] { ThrowExpected("a list of conditions", list); });
            for (size_t i = 0; i < list.size(); ++i) {
                t.conditions.push_back(
                    Within("condition " + std::to_string(i), [&] { return Condition(list[i]); }));
            }
        }
        // Kept apart from the number, because an exitTime of 0 is a valid setting and must differ
        // from none at all.
        t.hasExitTime = j.contains("exitTime");
        t.exitTime = NonNegative(j, "exitTime", 0);
        t.duration = NonNegative(j, "duration", 0);
        t.toSelf = Bool(j, "toSelf", false);
        // With nothing to test, Passes would return true on every update and the state would be
        // left at once.
        if (t.conditions.empty() && !t.hasExitTime)
            throw LoadError("a transition needs 'conditions' or an 'exitTime'");
        return t;
    }

    // Keeps the file order, which FindTransition uses as priority.
    std::vector<AnimTransition> Transitions(const Json& list, bool fromAnyState) {
        if (!list.is_array())
            ThrowExpected("a list of transitions", list);
        std::vector<AnimTransition> out;
        for (size_t i = 0; i < list.size(); ++i) {
            out.push_back(Within("transition " + std::to_string(i),
                                 [&] { return Transition(list[i], fromAnyState); }));
        }
        return out;
    }

    // Fills a state that already has its name. Neither 'clip' nor 'blend' is required: a state
    // without motions moves no part, but its time still runs and its transitions still work.
    void State(const Json& j, AnimState& s) {
        RequireObject(j, "a state {\"clip\": name, ...}");
        CheckKeys(j, {"clip", "blend", "speed", "speedParameter", "transitions"});
        if (j.contains("clip") && j.contains("blend"))
            throw LoadError("give either 'clip' or 'blend'");
        if (j.contains("clip"))
            s.motions.push_back(Motion(j));
        if (j.contains("blend"))
            Within("'blend'", [&] { Blend(j["blend"], s); });
        // Negative speeds are refused, so a state cannot make the animator's time run backwards.
        s.speed = NonNegative(j, "speed", 1);
        if (j.contains("speedParameter"))
            s.speedParameter = Parameter(j, "speedParameter", {ParamType::Float});
        if (j.contains("transitions"))
            s.transitions =
                Within("'transitions'", [&] { return Transitions(j["transitions"], false); });
    }

    void Blend(const Json& j, AnimState& s) {
        RequireObject(j, "{\"parameter\": name, \"motions\": [...]}");
        CheckKeys(j, {"parameter", "motions"});
        s.blendParameter = Parameter(j, "parameter", {ParamType::Float});
        if (!j.contains("motions"))
            throw LoadError("missing 'motions'");
        const Json& list = j["motions"];
        // At least one motion is needed; an empty list would leave the state as if it had no blend
        // at all.
        if (!list.is_array() || list.empty())
            Within("'motions'",
                   [&] { ThrowExpected("a list of {\"clip\", \"threshold\"}", list); });
        for (size_t i = 0; i < list.size(); ++i) {
            Within("motion " + std::to_string(i), [&] {
                RequireObject(list[i], "{\"clip\": name, \"threshold\": value}");
                CheckKeys(list[i], {"clip", "threshold"});
                AnimMotion m = Motion(list[i]);
                m.threshold = RequiredNumber(list[i], "threshold");
                // BlendOf takes the first threshold above the value and divides by the gap to the
                // one before. Thresholds 0, 2, 2 would make that gap zero, so the third motion is
                // refused.
                if (!s.motions.empty() && m.threshold <= s.motions.back().threshold)
                    throw LoadError("'threshold': thresholds must rise from motion to motion");
                s.motions.push_back(std::move(m));
            });
        }
    }

    // Gives each clip track the index of its part among all parts this controller drives.
    void CollectPaths() {
        // Slots are numbered in order of first appearance. If one clip moves Body and Arm and the
        // next Arm and Leg, paths becomes Body, Arm, Leg, and the motions get the slots 0, 1 and
        // 1, 2.
        for (AnimState& s : c_.states) {
            for (AnimMotion& m : s.motions) {
                for (const ClipTrack& t : m.clip->tracks) {
                    size_t slot = 0;
                    while (slot < c_.paths.size() && c_.paths[slot] != t.path)
                        ++slot;
                    if (slot == c_.paths.size()) {
                        // paths and channels grow together, so one slot index fits both.
                        c_.paths.push_back(t.path);
                        c_.channels.push_back(0);
                    }
                    // Channels add up over all clips: a part turned by one clip and moved by
                    // another ends with both bits.
                    if (!t.rotation.empty())
                        c_.channels[slot] |= AnimatorController::ChannelRotation;
                    if (!t.position.empty())
                        c_.channels[slot] |= AnimatorController::ChannelPosition;
                    // One entry for each track, in track order, as SampleMotion expects. A second
                    // run would append the slots again, so this is called once per controller.
                    m.slots.push_back(static_cast<int>(slot));
                }
            }
        }
    }

  private:
    // Both are references, so the reader must not outlive the controller and library it was given.
    // ReadController keeps it as a local.
    AnimatorController& c_;
    AnimationLibrary& library_;
};

}  // namespace

// Reads in order of dependence: parameters, state names, state bodies, any-state transitions, the
// initial state and last the part paths. An error at any step throws, so the caller never gets a
// half-read controller.
std::shared_ptr<AnimatorController> ReadController(const Json& doc, const std::string& name,
                                                   AnimationLibrary& library) {
    RequireObject(doc, "a controller object at the top");
    CheckKeys(doc, {"parameters", "states", "anyState", "initial"});
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    ControllerReader reader(*c, library);
    if (doc.contains("parameters")) {
        const Json& params = doc["parameters"];
        Within("'parameters'", [&] { RequireObject(params, "an object of parameters by name"); });
        for (auto it = params.begin(); it != params.end(); ++it) {
            c->parameters.push_back(Within("parameter " + Quoted(it.key()),
                                           [&] { return ReadParameter(it.key(), it.value()); }));
        }
    }
    if (!doc.contains("states"))
        throw LoadError("missing 'states'");
    // At least one state must exist, because 'initial' has to name one.
    const Json& states = doc["states"];
    if (!states.is_object() || states.empty())
        Within("'states'", [&] { ThrowExpected("an object of states by name", states); });
    // Names first: transitions may lead to states written further down.
    for (auto it = states.begin(); it != states.end(); ++it)
        c->states.push_back(AnimState{it.key(), {}, -1, 1, -1, {}});
    // Walks the same JSON object as the loop above, so index meets each name at the entry made for
    // it. The list no longer grows here, so the state passed to the reader stays in place.
    size_t index = 0;
    for (auto it = states.begin(); it != states.end(); ++it, ++index) {
        Within("state " + Quoted(it.key()), [&] { reader.State(it.value(), c->states[index]); });
    }
    if (doc.contains("anyState")) {
        c->anyState =
            Within("any state", [&] { return reader.Transitions(doc["anyState"], true); });
    }
    std::string initial = RequiredText(doc, "initial");
    c->initialState = c->FindState(initial);
    if (c->initialState < 0)
        throw LoadError("'initial': unknown state " + Quoted(initial));
    // Needs the motions of all states, so that parts shared between states get a single slot.
    reader.CollectPaths();
    return c;
}

}  // namespace bb
