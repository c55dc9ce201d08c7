// Finds the desktop folder the way desktop environments record it.
#include "platform/app/DesktopFolder.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace bb {
namespace {
// Takes the folder from the environment, else from the first non-empty entry in user-dirs.dirs,
// else from the home folder, which becomes the current directory when HOME is unset or empty.
std::filesystem::path Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::path(".");
}

// Only a leading token is replaced: with HOME=/home/ann, "$HOME/Desk" gives "/home/ann/Desk".
std::string ExpandHome(std::string value) {
    const std::string token = "$HOME";
    if (value.rfind(token, 0) == 0)
        value = Home().string() + value.substr(token.size());
    return value;
}
}  // namespace

std::filesystem::path DesktopFolder() {
    if (const char* env = std::getenv("XDG_DESKTOP_DIR"); env && *env)
        return ExpandHome(env);
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME counts as unset, as the XDG rules ask.
    std::filesystem::path dirs = (config && *config && config[0] == '/')
                                     ? std::filesystem::path(config)
                                     : Home() / ".config";
    // If the file cannot be opened, the loop reads nothing and the last return answers.
    std::ifstream in(dirs / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DESKTOP_DIR=";
        if (line.rfind(key, 0) != 0)
            continue;
        std::string value = line.substr(key.size());
        // The length check keeps a lone quote from counting as a pair.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (!value.empty())
            return ExpandHome(value);
    }
    return Home() / "Desktop";
}

}  // namespace bb
