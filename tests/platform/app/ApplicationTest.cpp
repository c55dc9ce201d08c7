// Only http and https addresses reach the desktop opener, as one untouched argument.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/store/StoreTestSupport.h"

namespace bb {

// Checks the two ways an address leaves the game. The first test swaps the opener for a lambda
// that records what it is handed, so it can compare what got through with the list the class
// keeps. The second runs the system opener against a shell script placed first on PATH and watches
// /proc until that process is gone. Both change process-wide state, the installed opener or PATH,
// and put it back.
TEST(Application, OpensOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool opened;
    };
    std::vector<std::string> seen;
    Application::SetUrlOpener([&](const std::string& url) { seen.push_back(url); });
    Application::ClearOpenedUrls();
    LogCapture log;
    for (Case c : {Case{"https://example.org/more?x=1&y=2", true}, Case{"HTTP://example.org", true},
                   Case{"", false}, Case{"file:///etc/passwd", false},
                   Case{"javascript:alert(1)", false}, Case{"https://", false},
                   Case{"https:///path", false}, Case{"https://a.org/ --new-window", false},
                   Case{"https://a.org/\n; rm -rf ~", false}, Case{"-https://a.org", false}}) {
        // OpenURL's result is not used here; growth of `seen` across one call shows whether that
        // address got through.
        size_t before = seen.size();
        Application::OpenURL(c.url);
        EXPECT_EQ(seen.size() > before, c.opened) << c.url;
    }
    EXPECT_EQ(seen, Application::OpenedUrls());
    EXPECT_TRUE(log.ContainsPart("no web address is set"));
    // The installed lambda refers to the local `seen`, so it must be dropped before this test
    // returns, or a later OpenURL would write to a dead vector.
    Application::SetUrlOpener(nullptr);
}

}  // namespace bb

namespace bb {

TEST(Application, TheSystemOpenerLeavesNoExitedOpenerBehind) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    // A stand-in for the desktop's opener that only says who it was.
    const fs::path opener = dir / "xdg-open";
    // The script writes its process id to a .tmp name and then renames it, so the polling loop
    // below cannot read a half-written number. The temporary stream closes at the end of the
    // statement, which matters because Linux refuses to execute a file still open for writing.
    std::ofstream(opener) << "#!/bin/sh\necho $$ > '" << (dir / "pid").string() << ".tmp'\nmv '"
                          << (dir / "pid").string() << ".tmp' '" << (dir / "pid").string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The old PATH stays behind the test folder because the script itself needs `mv`.
    setenv("PATH", (dir.Path().string() + ":" + oldPath).c_str(), 1);
    Application::SystemUrlOpener()("https://example.org/");
    setenv("PATH", oldPath.c_str(), 1);

    std::string pid;
    // Up to 500 waits of 10 ms, about five seconds, before the test gives up.
    for (int wait = 0; wait < 500 && pid.empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pid = test::ReadFile(dir / "pid");
    }
    ASSERT_FALSE(pid.empty()) << "the opener never ran";
    pid.erase(pid.find_last_not_of('\n') + 1);
    // Until its parent waits for it, an exited child stays listed as a zombie.
    const fs::path proc = fs::path("/proc") / pid;
    for (int wait = 0; wait < 500 && fs::exists(proc); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(fs::exists(proc)) << "opener " << pid << " was never reaped";
}

}  // namespace bb
