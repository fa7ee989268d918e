/*
 * Checks when a detail link is offered for a song and how the link is built from the configured
 * address, the song's path and an optional rewrite rule. The link is parsed back with QUrl and
 * QUrlQuery instead of being compared as text, so the checks do not depend on which characters are
 * percent-encoded.
 */
#include "library/songs/SongDetailLink.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace vantelo {
namespace {

Song songAt(std::optional<QString> path)
{
    Song song;
    song.path = std::move(path);
    return song;
}

CustomApiConfig withAddress(const QString& address, std::optional<QString> rule = std::nullopt)
{
    CustomApiConfig config;
    config.songDetailUrl = address;
    config.songDetailPathRegex = std::move(rule);
    return config;
}

QString pathParameter(const QString& link)
{
    // FullyDecoded gives the path back as it was written; the default form may leave escapes such
    // as %23 in the value.
    return QUrlQuery(QUrl(link)).queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded);
}

TEST(SongDetailLink, OfferedWithAnAddressAndAPath)
{
    const Song withPath = songAt(QStringLiteral("/music/a.flac"));
    EXPECT_TRUE(songDetailLinkOffered(withAddress(QStringLiteral("https://nas.example/songs")), withPath));
    // An address of nothing but spaces counts as no address.
    EXPECT_FALSE(songDetailLinkOffered(withAddress(QStringLiteral("  ")), withPath));
    EXPECT_FALSE(songDetailLinkOffered(CustomApiConfig{}, withPath));
    EXPECT_FALSE(songDetailLinkOffered(withAddress(QStringLiteral("https://nas.example/songs")), songAt(std::nullopt)));
    // An optional that holds an empty string is refused just like one that holds nothing.
    EXPECT_FALSE(songDetailLinkOffered(withAddress(QStringLiteral("https://nas.example/songs")), songAt(QString())));
}

TEST(SongDetailLink, KeepsTheAddressQueryAndSetsTargetAndPath)
{
    // The address already carries target and path, so merely appending them would leave two of
    // each. The old values have to be replaced while token passes through.
    const QString link = songDetailLink(
        withAddress(QStringLiteral("https://nas.example/songs?token=abc&target=old&path=old")),
        songAt(QStringLiteral("/music/周杰伦/#1 & more+.flac")));
    const QUrl url(link);
    EXPECT_EQ(url.host(), QStringLiteral("nas.example"));
    EXPECT_EQ(url.path(), QStringLiteral("/songs"));
    EXPECT_FALSE(url.hasFragment()) << "a # of the path stays inside the query";
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("token")), QStringLiteral("abc"));
    EXPECT_EQ(query.allQueryItemValues(QStringLiteral("target")), QStringList{QStringLiteral("detail")});
    EXPECT_EQ(query.allQueryItemValues(QStringLiteral("path")).size(), 1);
    // Left raw, # would end the query and & would end the value, so getting the whole path back
    // shows that both were escaped.
    EXPECT_EQ(pathParameter(link), QStringLiteral("/music/周杰伦/#1 & more+.flac"));
}

// A rule reads as search text, comma, replacement, where a backslash keeps a comma as part of the
// text. In the first case "/volume1/music" occurs twice in the path and only the leading one
// becomes "/share". In the third the rule's characters are a\,b,c, so "a,b" is searched for and
// "c" put in its place.
TEST(SongDetailLink, ThePathRuleReplacesTheFirstOccurrenceAsPlainText)
{
    const struct {
        const char* rule;
        const char* path;
        const char* sent;
    } cases[] = {
        {"/volume1/music,/share", "/volume1/music/a/volume1/music.flac", "/share/a/volume1/music.flac"},
        {"/volume1", "/volume1/music/a.flac", "/music/a.flac"},           // no comma: removed
        {"a\\,b,c", "/x/a,b/y.flac", "/x/c/y.flac"},                     // an escaped comma is text
        {".*,X", "/m/.*/a.flac", "/m/X/a.flac"},                          // not a regular expression
        {"/elsewhere,/x", "/music/a.flac", "/music/a.flac"},              // no occurrence
        {"  ", "/music/a.flac", "/music/a.flac"},                        // a blank rule does nothing
    };
    for (const auto& c : cases) {
        const QString link = songDetailLink(withAddress(QStringLiteral("https://nas.example/songs"),
                                                        QString::fromUtf8(c.rule)),
                                            songAt(QString::fromUtf8(c.path)));
        EXPECT_EQ(pathParameter(link), QString::fromUtf8(c.sent)) << c.rule;
    }
}

} // namespace
} // namespace vantelo
