// A virtual gamepad plugged into an engine whose registry reads gamepads, as the host sets up.
#pragma once

#include <memory>

#include "platform/input/SdlGamepad.h"
#include "platform/input/VirtualGamepad.h"

namespace bb::test {

inline std::unique_ptr<VirtualGamepad> PlugInGamepad(Engine& engine) {
    InputSystem& input = InputSystem::Of(engine);
    if (!input.FindSource<SdlGamepad>())
        input.AddSource(std::make_unique<SdlGamepad>(input));
    return std::make_unique<VirtualGamepad>();
}

}  // namespace bb::test
