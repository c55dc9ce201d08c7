// Game controllers through SDL: mapping files, hot-plug, and one reading per frame.
#include "platform/input/SdlGamepad.h"

#include <SDL.h>

#include <system_error>

#include "platform/app/Settings.h"
#include "platform/core/Log.h"

namespace bb {
namespace {

// Feeds the first usable SDL controller to the input registry as one whole reading per poll,
// adding nothing to the event list. The constructor starts the subsystem and loads mappings; Poll
// then refreshes SDL's state, drops an unplugged pad, looks for another and passes the reading on
// with the dead zone. A failed start leaves started_ false, which makes Poll do nothing and keeps
// the destructor from quitting a subsystem it never started.
float StickValue(Sint16 raw) {
    // Sint16 reaches one step further below zero than above, so each side has its own divisor:
    // -32768 gives exactly -1 and 32767 exactly 1.
    return raw < 0 ? float(raw) / 32768.0f : float(raw) / 32767.0f;
}

}  // namespace

SdlGamepad::SdlGamepad(InputSystem& input, const std::vector<std::filesystem::path>& mappingFiles)
    : input_(input) {
    // A pad keeps working while another window (a terminal, a test runner) has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("gamepads are off: ") + SDL_GetError());
        return;
    }
    started_ = true;
    for (const std::filesystem::path& file : mappingFiles) {
        // With an error code the check does not throw; a path that can't be examined is skipped
        // like a missing one.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec))
            continue;
        int added = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
        // A negative count means failure; the remaining files are still tried.
        if (added < 0) {
            Log::Warning("gamepad mappings in " + file.string() + " not read: " + SDL_GetError());
            continue;
        }
        mappingsAdded_ += added;
        Log::Info("gamepad mappings: " + std::to_string(added) + " from " + file.string());
    }
}

SdlGamepad::~SdlGamepad() {
    // The controller has to be closed while its subsystem is still running.
    Close();
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::vector<std::filesystem::path> SdlGamepad::DefaultMappingFiles(
    const std::filesystem::path& configDir) {
    return {configDir / "gamecontrollerdb.txt", "/usr/share/sdl2/gamecontrollerdb.txt",
            "/usr/local/share/sdl2/gamecontrollerdb.txt",
            "/usr/share/gamecontrollerdb/gamecontrollerdb.txt"};
}

void SdlGamepad::OpenFirst() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i))
            continue;
        pad_ = SDL_GameControllerOpen(i);
        // A device that fails to open is passed over for the next. If none opens, pad_ stays null
        // and the next Poll tries again.
        if (!pad_)
            continue;
        const char* name = SDL_GameControllerName(pad_);
        // SDL may have no name for a pad, and a std::string can't be made from null.
        name_ = name ? name : "gamepad";
        Log::Info("gamepad connected: " + name_);
        return;
    }
}

void SdlGamepad::Close() {
    if (!pad_)
        return;
    Log::Info("gamepad disconnected: " + name_);
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    name_.clear();
}

void SdlGamepad::Poll(uint64_t, std::vector<InputEvent>&) {
    if (!started_)
        return;
    // Refreshing comes first, so that the attached check and the readings below see the present
    // state.
    SDL_GameControllerUpdate();
    if (pad_ && !SDL_GameControllerGetAttached(pad_))
        Close();
    // Tested after the close above, so another pad can take over within the same poll.
    if (!pad_)
        OpenFirst();
    // With no pad open, the reading is passed on as built here, so the registry hears of a loss
    // too.
    GamepadReading reading;
    if (pad_) {
        reading.connected = true;
        reading.name = name_;
        // Buttons are matched by number, so the registry's order has to be SDL's.
        for (int i = 0; i < GamepadButtonCount; ++i)
            reading.buttons[i] =
                SDL_GameControllerGetButton(pad_, SDL_GameControllerButton(i)) != 0;
        auto axis = [&](SDL_GameControllerAxis a) {
            return StickValue(SDL_GameControllerGetAxis(pad_, a));
        };
        // SDL's Y axes point down; the registry's point up.
        reading.leftStick = Vec2(axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY));
        reading.rightStick =
            Vec2(axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY));
        reading.leftTrigger = axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        reading.rightTrigger = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    }
    input_.ApplyGamepad(reading, Settings::Current().GetFloat("input.gamepad_deadzone"));
}

}  // namespace bb
