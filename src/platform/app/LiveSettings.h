// Settings changed while the game runs: applied at once to the engine and saved to the file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/Settings.h"
#include "platform/input/KeyBindings.h"

namespace bb {

class Engine;

/// What the settings reach inside an engine: the mixer's volumes, the input bindings, the UI
/// scale. The host calls it once after loading the file; LiveSettings after every change.
void ApplySettings(const Settings& settings, Engine& engine);

/// The key bindings that `settings` names (an unreadable one keeps its default).
KeyBindings BindingsFrom(const Settings& settings);

class LiveSettings {
  public:
    /// Where changes are written; empty (the default, and in tests) leaves the file alone.
    static void SetFile(std::filesystem::path file);
    static const std::filesystem::path& File();
    /// A setting this run overrides (a command-line switch): saving writes `fileValue` for it.
    static void RunOnly(std::string key, SettingValue fileValue);
    /// Also told after each change: what lives outside an engine (the window, frame pacing).
    using Applier = std::function<void(const Settings&)>;
    static void SetHostApplier(Applier applier);

    /// Changes one setting of Settings::Current(), applies and saves it. False (the value kept,
    /// logged) when the key is undeclared or the value does not fit it.
    static bool Set(std::string_view key, SettingValue value);
    /// Puts `keys` back to their defaults, applied and saved at once.
    static void Reset(const std::vector<std::string>& keys);

  private:
    static void Commit(Settings settings);
};

}  // namespace bb
