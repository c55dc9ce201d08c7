// Clips and controllers as read from their files: shared by every animator that uses them.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace bb {

struct Vec3Key {
    float time;
    Vec3 value;
};
struct QuatKey {
    float time;
    Quat value;
};

/// Keyframes of one part, found by its child path under the animated object ("" for itself).
struct ClipTrack {
    std::string path;
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> position;
    /// Keys are applied on top of the part's rest pose instead of replacing it, so one clip
    /// fits models of different proportions.
    bool relative = false;
};

struct ClipEvent {
    float time;
    std::string op;
    nlohmann::json arg;  // null when the event passes none
};

struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  // by time
    // Root motion, in the object's own axes: either a constant velocity or keyed positions.
    bool hasRootMotion = false;
    Vec3 rootVelocity{0};
    std::vector<Vec3Key> rootPositions;

    /// Clip time of a normalised playback time (loops wrap, others hold their ends).
    float ClipTime(double normalized) const;
    /// Root displacement between two normalised times; whole loops add up.
    Vec3 RootDisplacement(double fromNormalized, double toNormalized) const;
};

Quat SampleRotation(const std::vector<QuatKey>& keys, float time);
Vec3 SamplePosition(const std::vector<Vec3Key>& keys, float time);

enum class ParamType : uint8_t { Float, Int, Bool, Trigger };
/// "float", "int", "bool" or "trigger", as controller files write the type.
const char* ParamTypeName(ParamType type);

struct AnimParameter {
    std::string name;
    ParamType type = ParamType::Float;
    float defaultValue = 0;  // ints, bools and triggers as 0/1/...
};

enum class ConditionKind : uint8_t { Greater, Less, True, False, TriggerSet, Equals };

struct AnimCondition {
    int parameter = -1;
    ConditionKind kind = ConditionKind::TriggerSet;
    float value = 0;
};

struct AnimTransition {
    int to = -1;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;   // normalised time of the source state
    float duration = 0;   // crossfade seconds
    bool toSelf = false;  // any-state only: may restart the state it is already in
};

/// One clip of a state; a state with several blends the two around its parameter's value.
struct AnimMotion {
    std::shared_ptr<const AnimationClip> clip;
    float threshold = 0;
    std::vector<int> slots;  // per clip track: index into the controller's paths
};

struct AnimState {
    std::string name;
    std::vector<AnimMotion> motions;  // none: holds the pose; one: a clip; more: a 1D blend
    int blendParameter = -1;
    float speed = 1;
    int speedParameter = -1;
    std::vector<AnimTransition> transitions;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> anyState;
    int initialState = 0;
    /// Every part path that some clip of this controller animates, and which channels.
    std::vector<std::string> paths;
    std::vector<uint8_t> channels;  // ChannelRotation | ChannelPosition per path

    static constexpr uint8_t ChannelRotation = 1;
    static constexpr uint8_t ChannelPosition = 2;

    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
};

}  // namespace bb
