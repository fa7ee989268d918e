/*
 * Checks which links openExternalLink() hands on and what it logs about them. Two tests put a
 * recording opener in place and read back the URLs it was given; the third keeps the system's
 * opener and catches the URLs in handlers registered with the desktop services. A refused link
 * shows nowhere but in the log, so log lines are collected alongside, from before the first link
 * is opened.
 */
#include "core/platform/ExternalLinks.h"

#include "RecordingLinkOpener.h"
#include "tests/server/core/LoggedLines.h"

#include <QDesktopServices>
#include <gtest/gtest.h>

namespace vantelo {
namespace {

// The desktop services call a handler by the name of its slot, so the receiver has to be a QObject
// with a slot taking a QUrl. Q_OBJECT in a source file is why the .moc file is included at the
// end.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> caught;
public slots:
    void catchLink(const QUrl& url) { caught << url; }
};

TEST(OpenExternalLink, WebLinksLeaveWithTheirEscapesUndone)
{
    struct Case {
        const char* link;
        const char* opened;
        const char* fragment;
    };
    // The "#" that comes out of the first link's "%23" now starts a fragment, "top", while the
    // kept "%23" leaves the fragment empty. An upper-case scheme comes out in lower case.
    const Case cases[] = {
        // Before the query both escapes are undone.
        {"https%3A//example.org/a%23top", "https://example.org/a#top", "top"},
        // In the query "%23" is data (a "#" in a file name) and stays.
        {"https%3A//example.org/a?file=%2Fmusic%2Fx%23t.flac", "https://example.org/a?file=%2Fmusic%2Fx%23t.flac", ""},
        {"HTTP://example.org/b", "http://example.org/b", ""},
        {"mailto:help@example.org?subject=Vantelo", "mailto:help@example.org?subject=Vantelo", ""},
    };
    test::LoggedLines log;
    test::RecordingLinkOpener opener;
    for (const Case& c : cases)
        openExternalLink(QString::fromUtf8(c.link));
    // Asserted, not just expected, because the loop below indexes `opened` by the position of the
    // case.
    ASSERT_EQ(opener.opened.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(opener.opened[qsizetype(i)].toString(QUrl::FullyEncoded), QString::fromUtf8(cases[i].opened)) << i;
        EXPECT_EQ(opener.opened[qsizetype(i)].fragment(), QString::fromUtf8(cases[i].fragment)) << i;
    }
    EXPECT_TRUE(log.text().contains(QStringLiteral("跳转链接：https://example.org/a?file=%2Fmusic%2Fx%23t.flac")));
    EXPECT_FALSE(log.text().contains(QStringLiteral("链接跳转失败")));
}

// Links come from settings and servers: nothing but the web is handed on.
TEST(OpenExternalLink, OtherSchemesAndRefusalsAreOnlyLogged)
{
    const QString links[] = {QStringLiteral("file:///etc/passwd"), QStringLiteral("javascript:alert(1)"),
                             QStringLiteral("smb://host/share"), QStringLiteral("/music/a.flac"), QStringLiteral("http://"),
                             QStringLiteral("mailto:"), QString()};
    test::LoggedLines log;
    test::RecordingLinkOpener opener;
    for (const QString& link : links)
        openExternalLink(link);
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_EQ(log.text().count(QStringLiteral("链接跳转失败：")), std::size(links));

    // A good link that the opener turns down has still been offered to it once, and it adds one
    // more failure line.
    opener.accepts = false;
    openExternalLink(QStringLiteral("https://example.org"));
    EXPECT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(log.text().count(QStringLiteral("链接跳转失败：")), std::size(links) + 1);
}

// The system's own opener, watched through the desktop services' handlers:
// a file link never reaches it, a web link does.
TEST(OpenExternalLink, TheSystemOpenerSeesOnlyWebLinks)
{
    LinkCatcher catcher;
    // "file" needs a handler too: without it, a file link that slipped through would not be caught
    // and the test would still pass.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "catchLink");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "catchLink");
    test::LoggedLines log;
    openExternalLink(QStringLiteral("file:///etc/passwd"));
    openExternalLink(QStringLiteral("https://example.org/help"));
    // Handlers are kept for the whole process and point to the local `catcher`, so they are
    // removed before the first assertion that could leave the test early.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.caught.size(), 1);
    EXPECT_EQ(catcher.caught[0], QUrl(QStringLiteral("https://example.org/help")));
    EXPECT_EQ(log.text().count(QStringLiteral("链接跳转失败：")), 1);
}

} // namespace
} // namespace vantelo

#include "ExternalLinksTest.moc"
