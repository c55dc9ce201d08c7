// Desktop play of the aim button: the left mouse button held outside other UI, or Space.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class RotatingBtn;

/// Sits beside the RotatingBtn it drives and only forwards presses and releases to the button's
/// own handlers, with the mouse as the pointer, so moving the mouse turns the view through the
/// button's drag. Space presses at the screen centre, the mouse still turning the view.
class DesktopAimBinding : public Behaviour {
    BB_COMPONENT(DesktopAimBinding, Behaviour)
  public:
    bool MouseAim = true;
    bool SpaceAim = true;

    void Update() override;
    void OnDisable() override;

  private:
    enum class Source { None, Mouse, Space };
    void Press(RotatingBtn& button, Vec2 position);
    void Release(RotatingBtn& button);
    Source held_ = Source::None;
};

}  // namespace bb
