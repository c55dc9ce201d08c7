// The touch-drag panel of the on-screen controls: hands out the finger's movement per reading.
#pragma once

#include "platform/input/InputEvent.h"
#include "platform/scene/Engine.h"
#include "platform/ui/PointerEvents.h"

namespace bb {

/// The aim button writes the four public fields itself, so that the finger holding it drags
/// the camera through this same panel.
class Rotation_Panel : public Behaviour, public PointerDownHandler, public PointerUpHandler {
    BB_COMPONENT(Rotation_Panel, Behaviour)
  public:
    bool isDragging = false;
    Vec3 _rotateAngle{0};
    Vec2 _lastPos{0};
    /// Id of the live pointer; its screen position is read from the input registry, so it
    /// follows the finger while the finger is down.
    int _pointer = MousePointerId;
    /// Leaves mouse presses to the desktop controls (a left press aims there, a right drag
    /// looks), so that only fingers drag the panel itself.
    bool TouchOnly = false;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    /// (dx, dy, 0): the pointer's movement in screen units since the previous reading.
    Vec3 MY_GetAngle();

    /// The panel on `object`, if any.
    static Rotation_Panel* Of(const Ref<GameObject>& object) {
        return object ? object->GetComponent<Rotation_Panel>() : nullptr;
    }
    /// A control that is not a press on the panel (a mouse's right drag, a gamepad's sticks)
    /// takes the drag over with its own pointer, from where that pointer is now.
    void FollowPointer(int pointer);
    /// Ends the drag if `pointer` holds it.
    void StopFollowing(int pointer);
};

}  // namespace bb
