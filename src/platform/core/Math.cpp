// Angle conventions and interpolation helpers.
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace bb::Math {

// Builds, converts and compares rotations, and moves numbers, angles and vectors towards targets.
// No state is shared: SmoothDamp keeps its velocity in a variable the caller owns. Angles passed
// in and out are degrees, turned into radians only around the glm and trigonometry calls. Small
// helpers carry the larger ones: Repeat feeds DeltaAngle and PingPong, and Clamp01 bounds the
// factor of Lerp, LerpAngle and Slerp.
Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * Deg2Rad, glm::normalize(axis));
}

Quat Euler(const Vec3& d) {
    // Quaternion products apply right to left; ToEuler inverts exactly this order, so the two must
    // change together.
    return AngleAxis(d.y, Up) * AngleAxis(d.x, Right) * AngleAxis(d.z, Forward);
}

namespace {
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0)
        a += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360, which would break the
    // half-open range.
    if (a >= 360.0f - 1e-4f)
        a = 0;
    return a;
}
}  // namespace

Vec3 ToEuler(const Quat& qIn) {
    // Inverse of R = Ry * Rx * Rz, read from the rotation matrix.
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // Column-major: m[col][row].
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    // asin yields only -90 to 90, so a pitch of 120 comes back as 60 with yaw and roll turned by
    // 180: the same rotation in other numbers.
    float x = std::asin(sx);
    float y, z;
    // Beyond about 89.2 degrees of pitch, cos(x) is close to zero and both atan2 calls would work
    // mostly on rounding noise.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all yaw into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    if (glm::length(forwardIn) < 1e-6f)
        return Quat(1, 0, 0, 0);
    Vec3 f = glm::normalize(forwardIn);
    // Up cross forward gives +X for the default axes; the opposite order would turn the result
    // upside down.
    Vec3 r = glm::cross(upIn, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along up: pick any right axis.
        r = glm::cross(std::fabs(f.y) < 0.99f ? Up : Forward, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value. The dot is the cosine of half the
    // angle, so 0.7071 gives 90 degrees.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * Rad2Deg;
}

float Angle(const Vec3& a, const Vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-12f || lb < 1e-12f)
        return 0;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * Rad2Deg;
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle < 1e-5f)
        return to;
    // With 90 degrees to go and a limit of 30, this covers a third of the arc.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Clamp(float v, float lo, float hi) {
    return std::max(lo, std::min(hi, v));
}
float Clamp01(float v) {
    return Clamp(v, 0, 1);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float InverseLerp(float a, float b, float v) {
    return a == b ? 0 : Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f)
        return target;
    return current + d / len * maxDelta;
}

float Repeat(float t, float length) {
    // floor wraps negatives upwards: -30 over 360 gives 330. The clamp catches rounding at the
    // ends.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    // From 10 to 350, Repeat gives 340, which becomes -20; exactly 180 stays positive.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    return d;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 gives 3 - |4 - 3| = 2, on the way back down.
    return length - std::fabs(t - length);
}

float Sign(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // Capping the distance caps the speed; the working target shifts to match, while originalTo
    // keeps the real goal.
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step went past the goal, or when current already equals it and the step did
    // not rise above it; both end at rest on the goal.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0;
    }
    return output;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed) {
    Vec3 out;
    // Per axis keeps the behaviour of the scalar version; the speed cap applies per axis.
    for (int i = 0; i < 3; ++i) {
        out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, dt, maxSpeed);
    }
    return out;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) {
    float sq = glm::dot(n, n);
    if (sq < 1e-12f)
        return v;
    // Dividing by the squared length lets n have any usable length: (1, 1, 0) against (0, 2, 0)
    // gives (1, 0, 0).
    return v - n * (glm::dot(v, n) / sq);
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength && len > 0 ? v / len * maxLength : v;
}

float Magnitude(const Vec3& v) {
    return glm::length(v);
}

Vec3 Normalized(const Vec3& v) {
    float len = glm::length(v);
    return len > 1e-9f ? v / len : Vec3(0);
}

float Distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}

}  // namespace bb::Math
