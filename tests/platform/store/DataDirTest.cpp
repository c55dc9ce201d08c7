// Data folder lookup order: command line, BLOCKBOW_DATA_DIR, XDG_DATA_HOME, then HOME.
#include "platform/store/DataDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace bb {
namespace {

// Checks ResolveDataDir against a table in which each row supplies a command line value and three
// environment variables. The fixture saves the process environment before the test and restores it
// afterwards, so the rows may overwrite it freely. The order of this array ties each name to its
// saved value.
constexpr const char* kVariables[] = {"BLOCKBOW_DATA_DIR", "XDG_DATA_HOME", "HOME"};

// Saves the variables this lookup reads and puts them back afterwards.
class DataDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            // A null result means unset and is stored as nullopt, apart from an empty value, so
            // TearDown can restore either state exactly. The text is copied because later setenv
            // calls may invalidate the pointer.
            const char* value = getenv(name);
            saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            Put(kVariables[i], saved_[i]);
        }
    }
    static void Put(const char* name, const std::optional<std::string>& value) {
        if (value.has_value()) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    // Holds one entry per name in kVariables, at the same index.
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(DataDirTest, TakesTheFirstSourceThatIsSet) {
    struct Case {
        const char* what;
        std::optional<std::string> cli;
        std::optional<std::string> dataDir;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    const Case cases[] = {
        {"command line wins", "/cli", "/env", "/xdg", "/home/a", "/cli"},
        {"then the game's variable", std::nullopt, "/env", "/xdg", "/home/a", "/env"},
        {"then XDG", std::nullopt, std::nullopt, "/xdg", "/home/a", "/xdg/blockbow"},
        {"then HOME", std::nullopt, std::nullopt, std::nullopt, "/home/a",
         "/home/a/.local/share/blockbow"},
        {"empty values count as unset", "", "", "", "/home/a", "/home/a/.local/share/blockbow"},
        {"relative XDG is ignored", std::nullopt, std::nullopt, "rel/xdg", "/home/a",
         "/home/a/.local/share/blockbow"},
        {"relative paths given on purpose are kept", "saves", std::nullopt, std::nullopt, "/home/a",
         "saves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three variables are written for each row, with nullopt removing one, so "/env" from
        // an earlier row can't leak into the XDG and HOME rows.
        Put("BLOCKBOW_DATA_DIR", c.dataDir);
        Put("XDG_DATA_HOME", c.xdg);
        Put("HOME", c.home);
        EXPECT_EQ(ResolveDataDir(c.cli), std::filesystem::path(c.expected));
    }
}

}  // namespace
}  // namespace bb
