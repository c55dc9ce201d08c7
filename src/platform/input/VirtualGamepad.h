// A gamepad made in software (SDL's virtual joystick): tests and input scripts drive the real
// controller path with it, from SDL's device list through the mapping to the registry.
#pragma once

#include "platform/input/Gamepad.h"

struct _SDL_Joystick;

namespace bb {

/// Plugged in while it lives. Its state reaches the registry when a gamepad source next polls.
class VirtualGamepad {
  public:
    VirtualGamepad();
    ~VirtualGamepad();
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    /// False (with a warning logged) where SDL could not make the device.
    bool Attached() const { return joystick_ != nullptr; }
    void SetButton(GamepadButton button, bool down);
    /// -1..1 on each axis, Y up.
    void SetStick(bool right, Vec2 value);
    /// 0..1.
    void SetTrigger(bool right, float value);

  private:
    bool started_ = false;
    _SDL_Joystick* joystick_ = nullptr;
};

}  // namespace bb
