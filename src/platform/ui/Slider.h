// A slider: a value in [minValue, maxValue] set by pressing or dragging along its rectangle.
#pragma once

#include "platform/scene/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIRect.h"

namespace bb {

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// The pointer's place along the slider's own rectangle picks the value. If set, fillRect
/// stretches from the start to the value and handleRect sits at the value (their anchors are
/// rewritten), so a renderer only draws rectangles.
class Slider : public Selectable, public DragHandler {
    BB_COMPONENT(Slider, Selectable)
  public:
    float minValue = 0;
    float maxValue = 1;
    /// Read freely; write through SetValue, which clamps, rounds and notifies.
    float value = 0;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Event onValueChanged;
    Ref<UIRect> fillRect;
    Ref<UIRect> handleRect;

    float Value() const { return value; }
    /// Clamps (and rounds with wholeNumbers); calls onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value's share of the range, 0..1.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

  private:
    float Conform(float v) const;
    bool Set(float v, bool notify);
    void SetFromPointer(Vec2 position);
    void UpdateVisuals();
};

}  // namespace bb
