// Camera and sun components: matrices, screen mapping and finding the active ones.
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace bb {

// Exposes the camera and light fields by name, builds matrices from the camera's transform, maps
// between screen pixels and the world, and searches the current engine's objects for the camera or
// sun to use. The matrices and the pixel mapping read the transform and fields afresh on each
// call, so a change takes effect at once. The searches keep no result either, and give null or an
// empty list when there is no engine.
BB_REFLECT(Camera) {
    r.Field("fieldOfView", &Camera::fieldOfView);
    r.Field("nearClipPlane", &Camera::nearClipPlane);
    r.Field("farClipPlane", &Camera::farClipPlane);
    r.Field("clearColor", &Camera::clearColor);
    r.Field("horizonColor", &Camera::horizonColor);
    r.Field("depth", &Camera::depth);
    r.Enum("clearFlags", &Camera::clearFlags,
           {{"Skybox", CameraClearFlags::Skybox},
            {"SolidColor", CameraClearFlags::SolidColor},
            {"Depth", CameraClearFlags::Depth},
            {"Nothing", CameraClearFlags::Nothing}});
    r.Field("cullingMask", &Camera::cullingMask);
    r.Field("fog", &Camera::fog);
    r.Field("fogStart", &Camera::fogStart);
    r.Field("fogEnd", &Camera::fogEnd);
    r.Field("clouds", &Camera::clouds);
}

BB_REFLECT(Light) {
    r.Field("color", &Light::color);
    r.Field("intensity", &Light::intensity);
    r.Field("ambientColor", &Light::ambientColor);
    r.Field("ambientIntensity", &Light::ambientIntensity);
    r.Field("shadows", &Light::shadows);
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Only position and rotation enter the pose, so scaling the camera's object does not stretch
    // the view.
    Mat4 pose = glm::translate(Mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    float n = std::max(nearClipPlane, 1e-4f);
    // The far plane is kept at least 0.1% beyond the near one, or the depth range would divide by
    // zero: near 0.1 with far 0.05 gives far 0.1001.
    float f = std::max(farClipPlane, n * 1.001f);
    float fov = Math::Clamp(fieldOfView, 1.0f, 179.0f) * Math::Deg2Rad;
    // Left-handed: camera +Z maps to increasing depth, so GL sees the usual -Z view.
    return glm::perspectiveLH_NO(fov, std::max(aspect, 1e-4f), n, f);
}

float Camera::ScreenAspect() {
    int h = Screen::Height();
    return h > 0 ? float(Screen::Width()) / float(h) : 1.0f;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec4 view = ViewMatrix() * Vec4(world, 1);
    Vec4 clip = ProjectionMatrix(ScreenAspect()) * view;
    // A point in the camera's own plane has w near 0, which would make the division blow up.
    // Behind the camera w is negative and x and y come out mirrored, so callers must check that
    // the returned z is positive.
    float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    Vec2 ndc(clip.x / w, clip.y / w);
    return Vec3((ndc.x * 0.5f + 0.5f) * float(Screen::Width()),
                (ndc.y * 0.5f + 0.5f) * float(Screen::Height()), view.z);
}

Vec3 Camera::ScreenPointToDirection(const Vec2& pixels) const {
    float w = float(std::max(Screen::Width(), 1)), h = float(std::max(Screen::Height(), 1));
    Vec2 ndc(pixels.x / w * 2 - 1, pixels.y / h * 2 - 1);
    // Half the view's height at distance 1. At 60 degrees it is 0.577, so in an 800x600 window
    // pixel (800, 300) gives ndc (1, 0) and the local ray (0.770, 0, 1) before rotation. The clamp
    // matches ProjectionMatrix, so both agree on the field of view.
    float tanHalf = std::tan(Math::Clamp(fieldOfView, 1.0f, 179.0f) * Math::Deg2Rad * 0.5f);
    Vec3 local(ndc.x * tanHalf * (w / h), ndc.y * tanHalf, 1.0f);
    return glm::normalize(GetTransform().Rotation() * local);
}

Camera* Camera::Main() {
    if (!Engine::HasCurrent())
        return nullptr;
    Engine& engine = Engine::Current();
    for (GameObject* o : engine.FindAllWithTag("MainCamera")) {
        auto* c = o->GetComponent<Camera>();
        if (c && c->Enabled())
            return c;
    }
    auto all = AllEnabled();
    return all.empty() ? nullptr : all.front();
}

std::vector<Camera*> Camera::AllEnabled() {
    std::vector<Camera*> out;
    if (!Engine::HasCurrent())
        return out;
    for (auto& o : Engine::Current().Objects()) {
        if (!o->IsLive() || !o->ActiveInHierarchy() || o->DestroyRequested())
            continue;
        for (Camera* c : o->GetComponents<Camera>()) {
            if (c->Enabled())
                out.push_back(c);
        }
    }
    // Stable, so cameras of equal depth keep their object order and Main() falls back to the same
    // one each time.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Vec3 Light::Direction() const {
    return GetTransform().Forward();
}

Light* Light::Sun() {
    if (!Engine::HasCurrent())
        return nullptr;
    for (auto& o : Engine::Current().Objects()) {
        if (!o->IsLive() || !o->ActiveInHierarchy())
            continue;
        if (auto* l = o->GetComponent<Light>(); l && l->Enabled())
            return l;
    }
    return nullptr;
}

}  // namespace bb
