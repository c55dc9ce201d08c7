// Data folder lookup: command line, then environment, then the XDG default.
#include "platform/store/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/Log.h"

namespace bb {
namespace {

// Picks the data folder by trying sources in a fixed order and returning the first that is set.
// ResolveDataDir reads the environment through Env, which turns an empty variable into nullopt so
// that it falls through like a missing one. HomeDir is reached only when no override or variable
// decides.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

std::filesystem::path HomeDir() {
    if (const auto home = Env("HOME")) {
        return *home;
    }
    // Covers sessions that run without HOME by asking the user database.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    Log::Warning("no home folder known; keeping saved state under " + temp.string());
    return temp;
}

}  // namespace

std::filesystem::path ResolveDataDir(const std::optional<std::string>& cliOverride) {
    if (cliOverride.has_value() && !cliOverride->empty()) {
        return *cliOverride;
    }
    // Used as given: unlike the XDG and home cases, no "blockbow" subfolder is added.
    if (const auto dir = Env("BLOCKBOW_DATA_DIR")) {
        return *dir;
    }
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (const auto xdg = Env("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "blockbow";
    }
    return HomeDir() / ".local" / "share" / "blockbow";
}

std::filesystem::path PrefsFileName() {
    return "prefs.sqlite3";
}

}  // namespace bb
