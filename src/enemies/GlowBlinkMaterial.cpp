// A creature's flashing: a pulse of emissive glow on its model every few seconds.
#include "enemies/GlowBlinkMaterial.h"

namespace bb {

// Start gathers the model's boxes, Update counts down while isFlashing is set, and each expiry
// starts one coroutine that fades every box from the start colour to the end colour and back.
// Clearing isFlashing prevents new pulses but lets a running one finish.
BB_REFLECT(GlowBlinkMaterial) {
    r.Field("speed", &GlowBlinkMaterial::speed);
    r.Field("timeEmission", &GlowBlinkMaterial::timeEmission);
    r.Field("TimeDelay", &GlowBlinkMaterial::TimeDelay);
    r.Field("currentTime", &GlowBlinkMaterial::currentTime);
    r.Field("Model", &GlowBlinkMaterial::Model);
    r.Field("startEmissionColor", &GlowBlinkMaterial::startEmissionColor);
    r.Field("endEmissionColor", &GlowBlinkMaterial::endEmissionColor);
    r.Field("isFlashing", &GlowBlinkMaterial::isFlashing);
}

namespace {
Color Blend(const Color& a, const Color& b, float t) {
    return Color(Math::Lerp(a.r, b.r, t), Math::Lerp(a.g, b.g, t), Math::Lerp(a.b, b.b, t),
                 Math::Lerp(a.a, b.a, t));
}
}  // namespace

void GlowBlinkMaterial::Start() {
    const GameObject& model = Model ? *Model : GetGameObject();
    // Emptied first, so running Start again does not list a box twice.
    objectRenderer.clear();
    for (BoxModel* box : model.GetComponentsInChildren<BoxModel>(true)) {
        // At rest the glow is the start colour, whatever colour the model was drawn with.
        box->SetEmission(startEmissionColor);
        objectRenderer.emplace_back(box);
    }
}

void GlowBlinkMaterial::Update() {
    if (!isFlashing)
        return;
    currentTime -= Time::DeltaTime();
    // currentTime begins at 0 by default, so the first pulse comes on the first flashing frame.
    // TimeDelay is measured from one pulse's start to the next, not from its end.
    if (currentTime <= 0) {
        StartCoroutine(FlashOnceCoroutine());
        currentTime = TimeDelay;
    }
}

Routine GlowBlinkMaterial::FlashOnceCoroutine() {
    const Color from[2] = {startEmissionColor, endEmissionColor};
    const Color to[2] = {endEmissionColor, startEmissionColor};
    for (int half = 0; half < 2; ++half) {
        // Kept as a double until the difference is taken, so short steps stay exact late in a long
        // session.
        const double start = Time::Seconds();
        for (float elapsed = 0; elapsed < timeEmission;
             elapsed = static_cast<float>(Time::Seconds() - start)) {
            // With speed 4 and timeEmission 0.25 the blend spans 0 to 1 over each half, and is 0.4
            // at 0.1 s. A higher speed arrives early and holds the colour for the rest of the
            // half.
            SetEmission(Blend(from[half], to[half], Math::Clamp01(elapsed * speed)));
            co_await NextFrame();
        }
    }
}

void GlowBlinkMaterial::SetEmission(const Color& color) {
    for (const Ref<BoxModel>& box : objectRenderer) {
        if (box)
            box->SetEmission(color);
    }
}

}  // namespace bb
