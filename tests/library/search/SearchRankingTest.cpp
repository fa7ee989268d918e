/*
 * Checks how search results are scored and sorted, and which server type counts as current when
 * there is no server. Lower scores rank first, and songs, albums and artists follow the same
 * order.
 */
#include "library/current/CurrentServerType.h"
#include "library/search/SearchRanking.h"
#include "server/registry/ServerRegistry.h"

#include <gtest/gtest.h>

using namespace vantelo;

TEST(SearchRanking, ScoresAndOrder)
{
    const QString keyword = QStringLiteral("love");
    // The score is the number of characters the title has beyond the keyword: "lovely" is 6 - 4 =
    // 2, "glove story" is 11 - 4 = 7. A title without a case-sensitive match, an empty one
    // included, gets 99999 and so sorts last.
    EXPECT_EQ(searchMatchScore(QStringLiteral("love"), keyword), 0);
    EXPECT_EQ(searchMatchScore(QStringLiteral("lovely"), keyword), 2);
    EXPECT_EQ(searchMatchScore(QStringLiteral("glove story"), keyword), 7);
    EXPECT_EQ(searchMatchScore(QStringLiteral("Love"), keyword), 99999);
    EXPECT_EQ(searchMatchScore(QString(), keyword), 99999);

    SearchResult result;
    // The worst match is put in first, so leaving the lists unsorted would fail. Artists are
    // ranked by name, the others by title.
    for (const char* title : {"Love", "glove story", "love", "lovely"}) {
        Song song;
        song.title = QString::fromUtf8(title);
        result.songs << song;
        Album album;
        album.title = QString::fromUtf8(title);
        result.albums << album;
        Artist artist;
        artist.name = QString::fromUtf8(title);
        result.artists << artist;
    }
    rankSearchResults(keyword, result);
    const QStringList expected{"love", "lovely", "glove story", "Love"};
    QStringList songs, albums, artists;
    for (int i = 0; i < 4; ++i) {
        songs << result.songs[i].title;
        albums << result.albums[i].title;
        artists << result.artists[i].name;
    }
    EXPECT_EQ(songs, expected);
    EXPECT_EQ(albums, expected);
    EXPECT_EQ(artists, expected);
}

TEST(CurrentServerType, SubsonicWithoutAServer)
{
    // A null registry and a registry without servers both fall back to Subsonic.
    EXPECT_EQ(currentServerType(nullptr), MusicServerType::subsonic);
    EXPECT_EQ(currentServerType(ServerRegistry()), MusicServerType::subsonic) << "no server configured";
}
