// Canvas scaling and registration with the event system.
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/EventSystem.h"

namespace bb {

BB_REFLECT(Canvas) {
    r.Field("referenceResolution", &Canvas::referenceResolution);
    r.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    r.Field("sortingOrder", &Canvas::sortingOrder);
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (const Canvas* c = t->GetGameObject().GetComponent<Canvas>())
            root = c;
    }
    return *root;
}

bool Canvas::IsRootCanvas() const {
    return &RootCanvas() == this;
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    Vec2 ref = root.referenceResolution;
    if (ref.x <= 0 || ref.y <= 0)
        return 1;
    float logWidth = std::log2(Screen::Width() / ref.x);
    float logHeight = std::log2(Screen::Height() / ref.y);
    return std::exp2(Math::Lerp(logWidth, logHeight, Math::Clamp01(root.matchWidthOrHeight)));
}

void Canvas::Awake() {
    EventSystem::Of(Engine::Current()).Register(this);
}

}  // namespace bb
