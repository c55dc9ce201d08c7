// The walking camera's two bobs: the sway while stepping and the dip after a landing.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Routine.h"

namespace bb {

/// Displaces the camera's local position along a figure of one sideways sway and one dip per
/// bob cycle; a cycle lasts one step interval of step-cycle progress.
struct HeadBob {
    float HorizontalBobRange = 0.04f;
    float VerticalBobRange = 0.06f;

    Vec3 m_OriginalCameraPosition{0};
    float m_BobBaseInterval = 1;
    /// Position in the current cycle, 0..1.
    float m_CyclePositionX = 0;

    static void ReflectStruct(StructReflector<HeadBob>& r);

    void Setup(const Vec3& cameraLocalPosition, float bobBaseInterval);
    /// Advances the cycle by `speed` × `deltaTime` of step progress and returns the displaced
    /// camera position.
    Vec3 DoHeadBob(float speed, float deltaTime);
};

/// After a landing the camera sinks by up to BobAmount and comes back, over twice BobDuration.
struct LandingDip {
    float BobDuration = 0.15f;
    float BobAmount = 0.1f;

    float m_Offset = 0;

    static void ReflectStruct(StructReflector<LandingDip>& r);

    /// How far the camera is lowered now.
    float Offset() const { return m_Offset; }
    /// The dip; started on the controller so that it ends with it.
    Routine DoBobCycle();
};

}  // namespace bb
