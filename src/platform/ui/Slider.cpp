// Slider values, pointer dragging and the fill and handle rectangles.
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/scene/GameObject.h"

namespace bb {

// Turns pointer positions and assigned numbers into a value within the range, then moves the fill
// and handle to match. Pointer input becomes a share of the rectangle, then a value, and ends in
// Set like every other change made through the methods. Set conforms the number, stores it,
// updates the visuals and only then notifies.
BB_REFLECT(Slider) {
    r.Field("minValue", &Slider::minValue);
    r.Field("maxValue", &Slider::maxValue);
    r.Field("value", &Slider::value);
    r.Field("wholeNumbers", &Slider::wholeNumbers);
    r.Enum("direction", &Slider::direction,
           {{"LeftToRight", SliderDirection::LeftToRight},
            {"RightToLeft", SliderDirection::RightToLeft},
            {"BottomToTop", SliderDirection::BottomToTop},
            {"TopToBottom", SliderDirection::TopToBottom}});
    r.Field("onValueChanged", &Slider::onValueChanged);
    r.Field("fillRect", &Slider::fillRect);
    r.Field("handleRect", &Slider::handleRect);
}

float Slider::Conform(float v) const {
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    v = Math::Clamp(v, lo, hi);
    // Rounding can step outside a fractional range, hence the second clamp: in 0.5..3.5, 3.5
    // rounds to 4 and comes back to 3.
    if (wholeNumbers)
        v = Math::Clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

bool Slider::Set(float v, bool notify) {
    float next = Conform(v);
    bool changed = next != value;
    value = next;
    // Runs even when the value is unchanged, since the range or direction may have changed; it
    // also comes before the event, so listeners find the rectangles up to date.
    UpdateVisuals();
    if (changed && notify)
        onValueChanged.Invoke();
    return changed;
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue)
        return 0;
    return Math::Clamp01((value - minValue) / (maxValue - minValue));
}

// A share outside 0..1 is allowed here, as Conform clamps the result: 1.5 on 0..10 gives 15,
// stored as 10.
void Slider::SetNormalizedValue(float t) {
    SetValue(Math::LerpUnclamped(minValue, maxValue, t));
}

// Brings the initial value into range and places the visuals without raising onValueChanged.
void Slider::Awake() {
    Set(value, false);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    // The base class may have refused the press, so the value moves only if this pointer now holds
    // the slider.
    if (PressingPointer() == data.pointerId)
        SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable() && PressingPointer() == data.pointerId)
        SetFromPointer(data.position);
}

void Slider::SetFromPointer(Vec2 position) {
    Rect r = UIRect::LayoutOf(GetGameObject());
    bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    float length = vertical ? r.height : r.width;
    if (length <= 0)
        return;
    float t = vertical ? (position.y - r.y) / length : (position.x - r.x) / length;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        t = 1 - t;
    SetNormalizedValue(Math::Clamp01(t));
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // The bool serves as a vector index: 0 is x, 1 is y.
    int axis =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    if (UIRect* fill = fillRect.Get()) {
        // With t = 0.3 the fill spans 0..0.3, or 0.7..1 when reversed, with the handle at 0.7.
        fill->anchorMin[axis] = reversed ? 1 - t : 0;
        fill->anchorMax[axis] = reversed ? 1 : t;
    }
    if (UIRect* handle = handleRect.Get()) {
        float at = reversed ? 1 - t : t;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

}  // namespace bb
