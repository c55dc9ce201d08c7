// The gamepad source: the first SDL game controller, opened as it comes and closed as it goes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/input/InputSystem.h"

struct _SDL_GameController;

namespace bb {

/// Polled at each BeginFrame: reads the open controller into the registry (ApplyGamepad, with
/// the "input.gamepad_deadzone" setting), notices an unplugged one and opens the next one that
/// SDL knows a mapping for. SDL's built-in mappings always apply; mapping files add to them.
class SdlGamepad : public InputSource {
  public:
    /// Starts SDL's game controller subsystem and adds the mappings of each file of
    /// `mappingFiles` that exists (a broken one is warned about by name).
    explicit SdlGamepad(InputSystem& input,
                        const std::vector<std::filesystem::path>& mappingFiles = {});
    ~SdlGamepad() override;
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

    /// The player's own file in the settings folder first, then the system's mapping database
    /// where a distribution ships one.
    static std::vector<std::filesystem::path> DefaultMappingFiles(
        const std::filesystem::path& configDir);

    /// False when the subsystem could not start: the source then reads nothing.
    bool Available() const { return started_; }
    bool HasController() const { return pad_ != nullptr; }
    int MappingsAdded() const { return mappingsAdded_; }

    void Poll(uint64_t frame, std::vector<InputEvent>& out) override;

  private:
    void OpenFirst();
    void Close();

    InputSystem& input_;
    bool started_ = false;
    int mappingsAdded_ = 0;
    _SDL_GameController* pad_ = nullptr;
    std::string name_;
};

}  // namespace bb
