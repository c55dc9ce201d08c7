// The user's desktop folder: the XDG desktop directory, else ~/Desktop.
#pragma once

#include <filesystem>

namespace bb {

/// $XDG_DESKTOP_DIR, else the XDG_DESKTOP_DIR line of ~/.config/user-dirs.dirs (with $HOME
/// expanded), else $HOME/Desktop.
std::filesystem::path DesktopFolder();

}  // namespace bb
