#include "core/platform/ExternalLinks.h"

#include "RecordingLinkOpener.h"
#include "tests/server/core/LoggedLines.h"

#include <gtest/gtest.h>

namespace vantelo {
namespace {

TEST(OpenExternalLink, WebLinksLeaveWithTheirEscapesUndone)
{
    test::LoggedLines log;
    test::RecordingLinkOpener opener;
    openExternalLink(QStringLiteral("https%3A//example.org/a?file=%2Fmusic%2Fx.flac%23t"));
    openExternalLink(QStringLiteral("HTTP://example.org/b"));
    ASSERT_EQ(opener.opened.size(), 2);
    EXPECT_EQ(opener.opened[0].toString(), QStringLiteral("https://example.org/a?file=%2Fmusic%2Fx.flac#t"));
    EXPECT_EQ(opener.opened[0].fragment(), QStringLiteral("t"));
    EXPECT_EQ(opener.opened[1].host(), QStringLiteral("example.org"));
    EXPECT_TRUE(log.text().contains(QStringLiteral("跳转链接：https://example.org/a?file=%2Fmusic%2Fx.flac#t")));
    EXPECT_FALSE(log.text().contains(QStringLiteral("链接跳转失败")));
}

// Links come from settings and servers: nothing but the web is handed on.
TEST(OpenExternalLink, OtherSchemesAndRefusalsAreOnlyLogged)
{
    const QString links[] = {QStringLiteral("file:///etc/passwd"), QStringLiteral("javascript:alert(1)"),
                             QStringLiteral("smb://host/share"), QStringLiteral("/music/a.flac"), QStringLiteral("http://"),
                             QString()};
    test::LoggedLines log;
    test::RecordingLinkOpener opener;
    for (const QString& link : links)
        openExternalLink(link);
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_EQ(log.text().count(QStringLiteral("链接跳转失败：")), std::size(links));

    opener.accepts = false;
    openExternalLink(QStringLiteral("https://example.org"));
    EXPECT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(log.text().count(QStringLiteral("链接跳转失败：")), std::size(links) + 1);
}

} // namespace
} // namespace vantelo
