// The view into the world: a Camera component, and the sun as a Light component. No GL here.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace bb {

enum class CameraClearFlags : uint8_t {
    Skybox,      // sky gradient, sun and clouds
    SolidColor,  // clearColor
    Depth,       // keep the colour of cameras drawn before (an overlay camera, e.g. the bow)
    Nothing,
};

/// Sees along its transform's forward (+Z) with +Y up. Cameras draw from the lowest depth up;
/// the one tagged "MainCamera" (else the first enabled one) is Camera::Main().
class Camera : public Behaviour {
    BB_COMPONENT(Camera, Behaviour)
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 200;
    Color clearColor{0.42f, 0.64f, 0.96f, 1};  // the sky overhead
    Color horizonColor{0.75f, 0.86f, 0.98f,
                       1};  // the sky at the horizon; distant blocks fade to it
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    int cullingMask = -1;  // bit per object layer
    bool fog = true;
    float fogStart = 48;  // units from the eye where fog begins
    float fogEnd = 180;   // and where it is complete
    bool clouds = true;

    /// World to camera space (left-handed, +Z forward).
    Mat4 ViewMatrix() const;
    /// Camera space to GL clip space (the Z flip of the left-handed world happens here).
    Mat4 ProjectionMatrix(float aspect) const;
    /// Screen width over height.
    static float ScreenAspect();
    /// Screen pixels (origin bottom-left) of a world point; z is its distance along forward.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The world direction through a screen pixel.
    Vec3 ScreenPointToDirection(const Vec2& pixels) const;
    bool DrawsLayer(int layer) const { return (cullingMask >> (layer & 31)) & 1; }

    static Camera* Main();
    /// Enabled cameras on active objects, lowest depth first.
    static std::vector<Camera*> AllEnabled();
};

/// The sun: light travels along its transform's forward. One is used (the first enabled).
class Light : public Behaviour {
    BB_COMPONENT(Light, Behaviour)
  public:
    Color color{1.0f, 0.96f, 0.86f, 1};
    float intensity = 1;
    Color ambientColor{0.46f, 0.52f, 0.64f, 1};
    float ambientIntensity = 1;
    bool shadows = true;  // block maps shade what the sun cannot see

    /// The way the light travels.
    Vec3 Direction() const;
    static Light* Sun();
};

}  // namespace bb
