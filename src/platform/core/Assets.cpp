// Asset root selection and file reading.
#include "platform/core/Assets.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "BuildPaths.h"

namespace bb {
namespace {
// Keeps one root folder for the process and resolves relative names against it. The root starts as
// the source tree's assets, so lookups work before Init runs; Init and SetRoot replace it, and
// later lookups use the new folder. NameProblem is a separate check on the text of a name, which
// the lookups do not call themselves.
std::filesystem::path& RootPath() {
    static std::filesystem::path root = BLOCKBOW_SOURCE_ASSETS;
    return root;
}
}  // namespace

void Assets::Init(const std::optional<std::string>& explicitRoot, const char* argv0) {
    namespace fs = std::filesystem;
    if (explicitRoot) {
        SetRoot(*explicitRoot);
        return;
    }
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("BLOCKBOW_ASSETS"); env && *env) {
        SetRoot(env);
        return;
    }
    if (argv0) {
        std::error_code ec;
        // On Linux this link leads to the running binary, whatever argv0 says; where it cannot be
        // resolved, argv0 is taken relative to the working directory.
        fs::path exe = fs::canonical("/proc/self/exe", ec);
        if (ec)
            exe = fs::absolute(argv0, ec);
        fs::path dir = exe.parent_path();
        for (const fs::path& candidate :
             {dir / "assets", dir / ".." / "share" / "blockbow" / "assets"}) {
            // The folder must hold build.json, so an unrelated "assets" folder beside the
            // executable is passed over.
            if (fs::exists(candidate / "build.json", ec)) {
                SetRoot(candidate);
                return;
            }
        }
    }
    SetRoot(BLOCKBOW_SOURCE_ASSETS);
}

void Assets::SetRoot(const std::filesystem::path& root) {
    RootPath() = root;
}
const std::filesystem::path& Assets::Root() {
    return RootPath();
}

std::filesystem::path Assets::Path(const std::string& relative) {
    return RootPath() / relative;
}

bool Assets::Exists(const std::string& relative) {
    std::error_code ec;
    // With the error code, a failed lookup reads as false instead of throwing; a folder is false
    // too.
    return std::filesystem::is_regular_file(Path(relative), ec);
}

std::string Assets::NameProblem(const std::string& name) {
    bool ok = !name.empty() && name.back() != '/';
    bool partStart = true;
    for (size_t i = 0; ok && i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '/') {
            // A slash at the start of a part means a leading or doubled slash, as in "a//b". A
            // trailing one is caught before the loop.
            ok = !partStart;
            partStart = true;
            continue;
        }
        // A dot may stand inside a part but not begin it, which rules out "..".
        ok = (std::isalnum(c) || c == '_' || c == '-' || c == ' ' || c == '.') &&
             !(partStart && c == '.');
        partStart = false;
    }
    if (ok)
        return {};
    return "use letters, digits, '_', '-', '.' and ' ', with '/' between folder names (no part "
           "may start with '.')";
}

std::optional<std::string> Assets::ReadText(const std::string& relative) {
    std::ifstream in(Path(relative), std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file gives an empty string, not nullopt.
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace bb
