// Anchor, pivot and size arithmetic of UI rectangles.
#include "platform/ui/UIRect.h"

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

namespace bb {

// Computes screen rectangles by climbing the object tree to a root canvas or the top, then placing
// each UIRect inside its parent's result on the way back down. Nothing is cached, so a changed
// anchor shows on the next call. The canvas scale travels along with the rectangle, because fields
// hold canvas units and results are pixels.
BB_REFLECT(UIRect) {
    r.Field("anchorMin", &UIRect::anchorMin);
    r.Field("anchorMax", &UIRect::anchorMax);
    r.Field("pivot", &UIRect::pivot);
    r.Field("anchoredPosition", &UIRect::anchoredPosition);
    r.Field("sizeDelta", &UIRect::sizeDelta);
}

Rect UIRect::LayoutOf(const GameObject& object, float* scale) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    // A canvas that is not a root falls through and is laid out like any other object.
    if (canvas && canvas->IsRootCanvas()) {
        if (scale)
            *scale = canvas->ScaleFactor();
        return Rect{0, 0, float(Screen::Width()), float(Screen::Height())};
    }
    if (const UIRect* r = object.GetComponent<UIRect>()) {
        float s = 1;
        Rect parent = r->ParentRect(&s);
        if (scale)
            *scale = s;
        return r->Place(parent, s);
    }
    if (const Transform* p = object.GetTransform().Parent())
        return LayoutOf(p->GetGameObject(), scale);
    if (scale)
        *scale = 1;
    return Rect{0, 0, float(Screen::Width()), float(Screen::Height())};
}

// Unlike in LayoutOf, scale must not be null: the parentless case writes to it unchecked.
Rect UIRect::ParentRect(float* scale) const {
    if (const Transform* p = GetTransform().Parent())
        return LayoutOf(p->GetGameObject(), scale);
    *scale = 1;
    return Rect{0, 0, float(Screen::Width()), float(Screen::Height())};
}

// Centred anchors, pivot 0.5, sizeDelta 100 and anchoredPosition.x 10 in an 800-pixel-wide parent
// at scale 2: the size is 200, the pivot lands at 420 and the left edge at 320.
Rect UIRect::Place(const Rect& parent, float scale) const {
    Vec2 lo = parent.Min() + anchorMin * parent.Size();
    Vec2 hi = parent.Min() + anchorMax * parent.Size();
    Vec2 size = (hi - lo) + sizeDelta * scale;
    Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition * scale;
    Vec2 min = pivotAt - size * pivot;
    return Rect{min.x, min.y, size.x, size.y};
}

Rect UIRect::ScreenRect() const {
    return LayoutOf(GetGameObject());
}

float UIRect::ScaleFactor() const {
    float s = 1;
    LayoutOf(GetGameObject(), &s);
    return s;
}

Vec2 UIRect::Size() const {
    float s = 1;
    Rect r = LayoutOf(GetGameObject(), &s);
    return r.Size() / s;
}

Vec2 UIRect::ScreenPosition() const {
    Rect r = ScreenRect();
    return r.Min() + r.Size() * pivot;
}

void UIRect::SetScreenPosition(Vec2 pixels) {
    // Only the remaining distance is added, converted to canvas units: 20 pixels at scale 2 add
    // 10.
    anchoredPosition += (pixels - ScreenPosition()) / ScaleFactor();
}

void UIRect::SetSize(Vec2 size) {
    float s = 1;
    Rect parent = ParentRect(&s);
    // Anchors 0..1 across 800 pixels at scale 2 span 400 units, so a size of 300 needs a sizeDelta
    // of -100.
    Vec2 anchorSpan = (anchorMax - anchorMin) * parent.Size() / s;
    sizeDelta = size - anchorSpan;
}

Canvas* UIRect::GetCanvas() const {
    return GetComponentInParent<Canvas>();
}

}  // namespace bb
