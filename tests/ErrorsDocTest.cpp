// docs/errors.md stays true: every row of its tables names tests, and each of them exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "BuildPaths.h"

namespace bb {
namespace {

// Builds each name as "Suite.Test", the form the document's rows quote. The total counts also take
// in tests that a filter or a DISABLED_ prefix keeps from running, so a partial run still finds
// every name.
std::set<std::string> RegisteredTests() {
    std::set<std::string> names;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t)
            names.insert(std::string(suite.name()) + "." + suite.GetTestInfo(t)->name());
    }
    return names;
}

TEST(ErrorsDoc, EveryRowNamesTestsThatExist) {
    const std::filesystem::path doc =
        std::filesystem::path(BLOCKBOW_TEST_FIXTURES).parent_path().parent_path() / "docs" /
        "errors.md";
    // The path climbs two folders from the fixtures folder, so moving the fixtures breaks this
    // lookup, and the assertion then prints the path tried.
    std::ifstream in(doc);
    ASSERT_TRUE(in) << doc;
    const std::set<std::string> tests = RegisteredTests();
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        // The space after the bar matters: a separator row such as "|---|" fails the first test
        // and the heading row the second, so neither counts as a row.
        if (line.rfind("| ", 0) != 0 || line.rfind("| bad input", 0) == 0)
            continue;
        ++rows;
        // Starting the search at size - 2 steps over the closing bar, so the cell is the last
        // column. For "| a | `X.Y` |", 13 characters long, the search starts at 11, finds the bar
        // at 4 and keeps " `X.Y` |".
        const std::string cell = line.substr(line.rfind('|', line.size() - 2) + 1);
        int named = 0;
        // Walks the backticks in pairs, so one cell may name several tests. An opening one without
        // a partner stops the test, because the rest of the cell could not be paired.
        for (size_t open = cell.find('`'); open != std::string::npos;) {
            const size_t close = cell.find('`', open + 1);
            ASSERT_NE(close, std::string::npos) << line;
            const std::string name = cell.substr(open + 1, close - open - 1);
            ++named;
            EXPECT_TRUE(tests.count(name)) << "no test " << name << " for: " << line;
            open = cell.find('`', close + 1);
        }
        EXPECT_GT(named, 0) << "a row without its test: " << line;
    }
    // Without this a changed table layout, matching no row at all, would pass.
    EXPECT_GT(rows, 0) << "no table rows read from " << doc;
}

}  // namespace
}  // namespace bb
