// Base of the interactive widgets: the interactable flag, the pressed state and its tint.
#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"

namespace bb {

/// A press lasts from a pointer going down on the widget to that pointer going up; the mouse
/// over it highlights it. A renderer multiplies the widget's graphics by TintColor()
/// (EventSystem::DrawList does this).
class Selectable : public Behaviour,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
    BB_COMPONENT(Selectable, Behaviour)
  public:
    enum class State : uint8_t { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{1.22f, 1.22f, 1.22f, 1};  // brighter: the tint multiplies
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    bool IsPressed() const { return pressedBy_ != kNone; }
    /// The pointer holding the press, while pressed.
    int PressingPointer() const { return pressedBy_; }
    State CurrentState() const;
    /// The gamepad focus is on it (the event system sets this); it looks highlighted then.
    bool IsFocused() const { return focused_; }
    void SetFocused(bool focused) { focused_ = focused; }
    Color TintColor() const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData&) override { hovered_ = true; }
    void OnPointerExit(const PointerEventData&) override { hovered_ = false; }
    void OnDisable() override {
        pressedBy_ = kNone;
        hovered_ = false;
    }

  protected:
    static constexpr int kNone = -1000000;
    int pressedBy_ = kNone;
    bool hovered_ = false;
    bool focused_ = false;
};

}  // namespace bb
