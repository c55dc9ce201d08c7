// Gamepad play of the archery controls: the right trigger aims, B cancels, the sticks look.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class RotatingBtn;

/// Sits beside the RotatingBtn it drives, as DesktopAimBinding does for the mouse, with the
/// gamepad pointer (GamepadPointerId) as the pointer: pulling the right trigger steps out and
/// draws, letting go shoots, B abandons the shot. The sticks move the gamepad pointer, so they
/// aim while drawing and drag the cover view otherwise. A pad unplugged mid-draw cancels the
/// shot rather than loosing it.
class GamepadAimBinding : public Behaviour {
    BB_COMPONENT(GamepadAimBinding, Behaviour)
  public:
    void Update() override;
    void OnDisable() override;

  private:
    void Look(RotatingBtn& button, bool on);
    bool held_ = false;
    bool looking_ = false;
};

}  // namespace bb
