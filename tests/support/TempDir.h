// A test's own scratch folder: a fresh name under the system temp folder, removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace bb::test {

/// Made with mkdtemp, so runs by different users (or at once) never meet in the shared folder.
class TempDir {
  public:
    explicit TempDir(const std::string& label = "test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("blockbow-" + label + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder like " + pattern);
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace bb::test
