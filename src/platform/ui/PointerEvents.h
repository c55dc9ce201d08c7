// Pointer event data and the handler interfaces that components implement to receive them.
//
// A component (usually a Behaviour) multiply-inherits the interfaces it wants:
//   class Joystick : public Behaviour, public PointerDownHandler, public DragHandler,
//                    public PointerUpHandler { ... };
// The event system sends each event to every enabled component of the receiving object that
// implements the interface.
#pragma once

#include "platform/core/Math.h"

namespace bb {

struct PointerEventData {
    /// MousePointerId (-1) for the left mouse button, 0 and up for touches.
    int pointerId = 0;
    /// Screen pixels from the bottom-left corner.
    Vec2 position{0};
    /// Movement since the last event of this press (zero on the press itself).
    Vec2 delta{0};
    Vec2 pressPosition{0};
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    /// A pointer went down on this object (or a child without its own down handler).
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class DragHandler {
  public:
    virtual ~DragHandler() = default;
    /// The pointer that pressed on this object moved this frame, wherever it is now.
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    /// The pointer that pressed on this object went up, wherever it is now.
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    /// Pressed and released over this same object.
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class PointerEnterHandler {
  public:
    virtual ~PointerEnterHandler() = default;
    /// The mouse came over this object (or a child without its own enter handler). Touches
    /// hover nothing.
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

class PointerExitHandler {
  public:
    virtual ~PointerExitHandler() = default;
    /// The mouse that was over this object left it.
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

}  // namespace bb
