// Sampling of keyframes and root motion.
#include "platform/anim/AnimData.h"

#include <algorithm>
#include <cmath>

namespace bb {
namespace {

// Index of the last key at or before `time`; keys are non-empty and sorted.
template <class Key>
size_t KeyBefore(const std::vector<Key>& keys, float time) {
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
    // upper_bound finds the first key strictly later than `time`, so the one before it is the last
    // at or before. With keys at 0, 1 and 2 and time 1 it stops at index 2 and the result is 1. A
    // time before the first key also gives 0.
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

template <class Key, class Mix>
auto Sample(const std::vector<Key>& keys, float time, Mix mix) {
    size_t i = KeyBefore(keys, time);
    // Both ends hold their value: the first test is the last key, the second a time before the
    // first key. Past this line a.time < time < b.time, so the division below cannot be by zero,
    // even with duplicate key times.
    if (i + 1 >= keys.size() || time <= keys[i].time)
        return keys[i].value;
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    return mix(a.value, b.value, (time - a.time) / (b.time - a.time));
}

}  // namespace

Quat SampleRotation(const std::vector<QuatKey>& keys, float time) {
    return Sample(keys, time,
                  [](const Quat& a, const Quat& b, float t) { return Math::Slerp(a, b, t); });
}

Vec3 SamplePosition(const std::vector<Vec3Key>& keys, float time) {
    return Sample(keys, time,
                  [](const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; });
}

float AnimationClip::ClipTime(double normalized) const {
    // floor rather than truncation wraps negative times too: -0.25 becomes 0.75. A looping clip at
    // exactly 1.0 is back at time 0, while a clamped one stays at its length.
    if (loop)
        return static_cast<float>((normalized - std::floor(normalized)) * length);
    return static_cast<float>(std::clamp(normalized, 0.0, 1.0) * length);
}

Vec3 AnimationClip::RootDisplacement(double fromNormalized, double toNormalized) const {
    if (!hasRootMotion)
        return Vec3(0);
    // Position along the unwrapped playback, so a window across loop ends needs no cases.
    auto unwrapped = [&](double nt) -> Vec3 {
        // Beyond its ends a clip that does not loop adds no more displacement.
        if (!loop)
            nt = std::clamp(nt, 0.0, 1.0);
        if (rootPositions.empty())
            return rootVelocity * static_cast<float>(nt * length);
        Vec3 start = SamplePosition(rootPositions, 0);
        // With keys running evenly from 0 to 2 along an axis, 2.25 gives two whole loops (4) plus
        // a quarter (0.5), so 4.5. The window 0.75 to 1.25 is then 2.5 - 1.5 = 1.
        double loops = loop ? std::floor(nt) : 0.0;
        Vec3 perLoop = SamplePosition(rootPositions, length) - start;
        return perLoop * static_cast<float>(loops) + SamplePosition(rootPositions, ClipTime(nt)) -
               start;
    };
    return unwrapped(toNormalized) - unwrapped(fromNormalized);
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

const char* ParamTypeName(ParamType t) {
    switch (t) {
        case ParamType::Float:
            return "float";
        case ParamType::Int:
            return "int";
        case ParamType::Bool:
            return "bool";
        case ParamType::Trigger:
            return "trigger";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

}  // namespace bb
