// A full-screen image that fades to black and back, driven by its animation's events.
#include "flow/ScreenFade.h"

namespace bb {

// Moves an image's alpha toward a target at a steady rate. FadeIn and FadeOut only set the target
// and Update does the moving, so a call in mid-fade turns round without a jump.
BB_REFLECT(ScreenFade) {
    r.Field("Fade", &ScreenFade::Fade);
    r.Field("FadeSeconds", &ScreenFade::FadeSeconds);
    r.Field("StartBlack", &ScreenFade::StartBlack);
    r.Op("FadeIn", &ScreenFade::FadeIn);
    r.Op("FadeOut", &ScreenFade::FadeOut);
}

void ScreenFade::Start() {
    SetAlpha(StartBlack ? 1.0f : 0.0f);
    // Clear in both cases, so a black start begins to fade at the first Update.
    target_ = 0;
}

void ScreenFade::FadeIn() {
    target_ = 1;
}

void ScreenFade::FadeOut() {
    target_ = 0;
}

float ScreenFade::Alpha() const {
    return Fade ? Fade->color.a : 0.0f;
}

void ScreenFade::SetAlpha(float alpha) {
    if (Fade)
        Fade->color.a = Math::Clamp01(alpha);
}

void ScreenFade::Update() {
    // At 0.8 seconds a 0.016 second frame moves alpha by 0.02; a duration of 0 finishes in one
    // frame.
    const float step = FadeSeconds > 0 ? Time::DeltaTime() / FadeSeconds : 1.0f;
    const float a = Alpha();
    SetAlpha(a < target_ ? std::min(target_, a + step) : std::max(target_, a - step));
}

}  // namespace bb
