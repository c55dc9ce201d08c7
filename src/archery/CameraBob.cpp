// The walking camera's two bobs: the sway while stepping and the dip after a landing.
#include "archery/CameraBob.h"

#include <cmath>

#include "platform/scene/Engine.h"

namespace bb {

void HeadBob::ReflectStruct(StructReflector<HeadBob>& r) {
    r.Field("HorizontalBobRange", &HeadBob::HorizontalBobRange);
    r.Field("VerticalBobRange", &HeadBob::VerticalBobRange);
}

void LandingDip::ReflectStruct(StructReflector<LandingDip>& r) {
    r.Field("BobDuration", &LandingDip::BobDuration);
    r.Field("BobAmount", &LandingDip::BobAmount);
}

void HeadBob::Setup(const Vec3& cameraLocalPosition, float bobBaseInterval) {
    m_OriginalCameraPosition = cameraLocalPosition;
    m_BobBaseInterval = bobBaseInterval;
    m_CyclePositionX = 0;
}

Vec3 HeadBob::DoHeadBob(float speed, float deltaTime) {
    if (m_BobBaseInterval > 0) {
        m_CyclePositionX += speed * deltaTime / m_BobBaseInterval;
        m_CyclePositionX -= std::floor(m_CyclePositionX);
    }
    float phase = 2 * Math::Pi * m_CyclePositionX;
    float sway = std::sin(phase);
    // Lowest at mid-cycle, back at full height when the next step begins.
    float dip = 0.5f * (1 - std::cos(phase));
    return m_OriginalCameraPosition + Vec3(HorizontalBobRange * sway, -VerticalBobRange * dip, 0);
}

Routine LandingDip::DoBobCycle() {
    // Down, then up, each half linear in time.
    for (int half = 0; half < 2; ++half) {
        float t = 0;
        while (t < BobDuration) {
            float share = BobDuration > 0 ? t / BobDuration : 1;
            m_Offset = BobAmount * (half == 0 ? share : 1 - share);
            co_await NextFrame();
            t += Time::DeltaTime();
        }
    }
    m_Offset = 0;
}

}  // namespace bb
