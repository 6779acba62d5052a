// Which addresses the desktop opens: one rule for the application and the platform services.
#include <gtest/gtest.h>

#include "engine/app/Application.h"

namespace {

TEST(ApplicationAddress, OnlyCleanWebAndMailAddressesAreOpenable) {
    struct Case {
        const char* address;
        bool openable;  // with mail addresses allowed
        bool web;       // web addresses only
    };
    const Case cases[] = {
        {"https://pellworth.example/page", true, true},
        {"HTTPS://pellworth.example", true, true},
        {"http://pellworth.example", true, true},
        {"mailto:racer@pellworth.example", true, false},
        {"javascript:alert(1)", false, false},
        {"file:///etc/passwd", false, false},
        {"https://pellworth.example/a b", false, false},
        {"https://pellworth.example/\nfake log line", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Application::isOpenableAddress(c.address), c.openable) << c.address;
        EXPECT_EQ(engine::Application::isOpenableAddress(c.address, false), c.web) << c.address;
    }
    EXPECT_FALSE(engine::Application::openURL("javascript:alert(1)"));
    EXPECT_EQ(engine::Application::quotedForLog("a\nb"), "\"a\\nb\"");
}

}  // namespace
