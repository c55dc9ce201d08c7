// Where the game keeps its saved state on this machine.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace bb {

/// The data folder: `cliOverride` (the --data-dir value) if given, else $BLOCKBOW_DATA_DIR,
/// else $XDG_DATA_HOME/blockbow, else $HOME/.local/share/blockbow. Empty values count as unset.
std::filesystem::path ResolveDataDir(const std::optional<std::string>& cliOverride);

/// The preferences file's name inside the data folder.
std::filesystem::path PrefsFileName();

}  // namespace bb
