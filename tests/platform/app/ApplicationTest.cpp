// Only http and https addresses reach the desktop opener, as one untouched argument.
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/core/Log.h"

namespace bb {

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
        size_t before = seen.size();
        Application::OpenURL(c.url);
        EXPECT_EQ(seen.size() > before, c.opened) << c.url;
    }
    EXPECT_EQ(seen, Application::OpenedUrls());
    EXPECT_TRUE(log.ContainsPart("no web address is set"));
    Application::SetUrlOpener(nullptr);
}

}  // namespace bb
