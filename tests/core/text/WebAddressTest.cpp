/*
 * Checks that isWebAddress takes http and https addresses with a host, in either letter case and
 * with a port, and refuses the rest of the table.
 */
#include "core/text/WebAddress.h"

#include <gtest/gtest.h>

using namespace vantelo;

TEST(WebAddress, OnlyHttpAndHttpsWithAHost)
{
    // A leading space is enough for a refusal: the text is not trimmed first.
    const struct {
        const char* text;
        bool web;
    } cases[] = {
        {"http://radio.example/live", true},
        {"HTTPS://Radio.Example:8443/a?b=1&c=2", true},
        {"http://192.168.1.5:8000/stream.mp3", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"rtsp://radio.example/live", false},
        {"http:///no-host", false},
        {"radio.example/live", false},
        {" http://radio.example/", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isWebAddress(QString::fromLatin1(c.text)), c.web) << c.text;
}
