// SDL's virtual joystick, typed as a game controller so that SDL maps it as one.
#include "platform/input/VirtualGamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace bb {
namespace {
Sint16 AxisValue(float v) {
    return static_cast<Sint16>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}
}  // namespace

VirtualGamepad::VirtualGamepad() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("no virtual gamepad: ") + SDL_GetError());
        return;
    }
    started_ = true;
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    joystick_ = index < 0 ? nullptr : SDL_JoystickOpen(index);
    if (!joystick_) {
        Log::Warning(std::string("no virtual gamepad: ") + SDL_GetError());
        return;
    }
    // Its axes start at 0, which a trigger reads as half pulled.
    SetTrigger(false, 0);
    SetTrigger(true, 0);
}

VirtualGamepad::~VirtualGamepad() {
    if (joystick_) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
    }
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void VirtualGamepad::SetButton(GamepadButton button, bool down) {
    if (joystick_)
        SDL_JoystickSetVirtualButton(joystick_, static_cast<int>(button), down ? 1 : 0);
}

void VirtualGamepad::SetStick(bool right, Vec2 value) {
    if (!joystick_)
        return;
    const int x = right ? SDL_CONTROLLER_AXIS_RIGHTX : SDL_CONTROLLER_AXIS_LEFTX;
    SDL_JoystickSetVirtualAxis(joystick_, x, AxisValue(value.x));
    SDL_JoystickSetVirtualAxis(joystick_, x + 1, AxisValue(-value.y));  // SDL's Y points down
}

void VirtualGamepad::SetTrigger(bool right, float value) {
    if (!joystick_)
        return;
    // Raw, a trigger runs from -32768 (released) to 32767; the mapping halves that to 0..32767.
    const float raw = std::clamp(value, 0.0f, 1.0f) * 65535.0f - 32768.0f;
    SDL_JoystickSetVirtualAxis(
        joystick_, right ? SDL_CONTROLLER_AXIS_TRIGGERRIGHT : SDL_CONTROLLER_AXIS_TRIGGERLEFT,
        static_cast<Sint16>(std::lround(raw)));
}

}  // namespace bb
