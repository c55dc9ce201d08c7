// Canvas scaling and registration with the event system.
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/EventSystem.h"

namespace bb {

// Works out how many pixels one canvas unit takes, using the settings of the topmost canvas and a
// process-wide user scale, and makes each canvas known to the event system when it wakes.
BB_REFLECT(Canvas) {
    r.Field("referenceResolution", &Canvas::referenceResolution);
    r.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    r.Field("sortingOrder", &Canvas::sortingOrder);
    r.Field("expand", &Canvas::expand);
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    // Doesn't stop at the first canvas found, so the last one assigned is the topmost.
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (const Canvas* c = t->GetGameObject().GetComponent<Canvas>())
            root = c;
    }
    return *root;
}

bool Canvas::IsRootCanvas() const {
    return &RootCanvas() == this;
}

namespace {
float userScale = 1;
}

void Canvas::SetUserScale(float scale) {
    // Zero, negative and NaN scales all fall back to 1.
    userScale = scale > 0 ? scale : 1;
}

float Canvas::UserScale() {
    return userScale;
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    Vec2 ref = root.referenceResolution;
    if (ref.x <= 0 || ref.y <= 0)
        return userScale;
    const float width = Screen::Width() / ref.x, height = Screen::Height() / ref.y;
    if (root.expand)
        return userScale * std::min(width, height);
    // On a 2560x720 screen with a 1280x720 reference the ratios are 2 and 1. Their logs, 1 and 0,
    // meet at 0.5 for an even match, giving about 1.41; expand would give 1.
    float logWidth = std::log2(width);
    float logHeight = std::log2(height);
    return userScale *
           std::exp2(Math::Lerp(logWidth, logHeight, Math::Clamp01(root.matchWidthOrHeight)));
}

void Canvas::Awake() {
    EventSystem::Of(Engine::Current()).Register(this);
}

}  // namespace bb
