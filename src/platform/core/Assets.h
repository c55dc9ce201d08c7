// The one asset root that every data file is read through; nothing is read by absolute path.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace bb {

class Assets {
  public:
    /// Picks the root: an explicit folder, else $BLOCKBOW_ASSETS, else "assets" beside the
    /// executable or under ../share/blockbow, else the source tree's assets.
    static void Init(const std::optional<std::string>& explicitRoot, const char* argv0);
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    /// A path under the root; `relative` uses forward slashes.
    static std::filesystem::path Path(const std::string& relative);
    static bool Exists(const std::string& relative);
    /// Why `name` cannot name a file below a data folder (empty when it can): only letters,
    /// digits, '_', '-', '.' and spaces, with single '/' between folder names, and no part that
    /// starts with '.', so no name reaches outside its folder.
    static std::string NameProblem(const std::string& name);
    /// Reads a whole file; nullopt when it cannot be read.
    static std::optional<std::string> ReadText(const std::string& relative);
};

}  // namespace bb
