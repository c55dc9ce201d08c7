// Desktop play of the archery controls: a left press (or Space) aims, a right drag looks around.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class RotatingBtn;

/// Sits beside the RotatingBtn it drives and forwards presses and releases to the button's own
/// handlers, with the mouse as the pointer, so moving the mouse turns the view through the
/// button's drag. A left press anywhere but on a control aims (the touch drag panel is not a
/// control for the mouse); Space presses at the screen centre. In cover a right drag turns the
/// view through the same drag panel; while aiming a right click abandons the shot.
class DesktopAimBinding : public Behaviour {
    BB_COMPONENT(DesktopAimBinding, Behaviour)
  public:
    bool MouseAim = true;
    bool SpaceAim = true;
    bool RightDragLook = true;

    void Update() override;
    void OnDisable() override;

  private:
    enum class Source { None, Mouse, Space };
    void Press(RotatingBtn& button, Vec2 position);
    void Release(RotatingBtn& button);
    void Look(RotatingBtn& button, bool on);
    Source held_ = Source::None;
    bool looking_ = false;
};

}  // namespace bb
