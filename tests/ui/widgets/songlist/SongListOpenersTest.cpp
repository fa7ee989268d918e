/*
 * Checks how counts are shortened to text and how albums, queued songs, folders and playlists
 * become the descriptor that opens a song list. The page-info functions build a SongListPageInfo,
 * goToSongList and pushSongList send it through the router as query parameters, and
 * pageInfoFromMap reads it back, so a field lost on the way shows up as an unequal descriptor.
 */
#include "ui/widgets/songlist/CompactCount.h"
#include "ui/widgets/songlist/SongListOpeners.h"

#include "core/bus/AppEventBus.h"
#include "ui/router/AppRouter.h"

#include "FakeClock.h"

#include <gtest/gtest.h>

using namespace vantelo;

TEST(CompactCount, RoundsTheDoublesExactValueHalfUp)
{
    // As doubles, 1.05 lies slightly above its decimal value and 1.15 slightly below, so 1050 goes
    // up to 1.1k while 1150 stays at 1.1k; 1.25 is exact, and that tie goes up to 1.3k. The unit
    // is chosen before rounding, so 999999 gives 1000.0k and not 1.0m.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0"},           {999, "999"},         {1000, "1.0k"},     {1050, "1.1k"}, {1150, "1.1k"},
        {1250, "1.3k"},     {1999, "2.0k"},       {999999, "1000.0k"}, {1000000, "1.0m"},
        {2500000, "2.5m"},  {123456789, "123.5m"},
    };
    for (const auto& [n, text] : cases)
        EXPECT_EQ(formatCompactCount(n), QString::fromUtf8(text)) << n;
}

TEST(SongListOpeners, AlbumSubtitleNamesTheYearOrUnknown)
{
    Album album;
    album.id = QStringLiteral("al1");
    album.title = QStringLiteral("Blue");
    album.year = 2001;
    EXPECT_EQ(albumPageInfo(album),
              (SongListPageInfo{QStringLiteral("album"), QStringLiteral("al1"), QStringLiteral("Blue"),
                                QStringLiteral("year: 2001")}));
    album.year.reset();
    EXPECT_EQ(albumPageInfo(album).pageSubTitle, QStringLiteral("year: Unknown"));
}

TEST(SongListOpeners, AQueuedSongsAlbumCountsYearsUpTo1970AsUnknown)
{
    QueueSong song;
    song.album = QStringLiteral("Blue");
    song.albumId = QStringLiteral("al1");
    // The year is a plain number here, so a cut-off decides instead of an unset value: 1970 still
    // reads as unknown, 1971 is the first year shown.
    const std::pair<qint64, const char*> cases[] = {{1970, "year: Unknown"}, {0, "year: Unknown"}, {1971, "year: 1971"}};
    for (const auto& [year, subtitle] : cases) {
        song.year = year;
        EXPECT_EQ(albumSongsPageInfo(song), (SongListPageInfo{QStringLiteral("album"), QStringLiteral("al1"),
                                                             QStringLiteral("Blue"), QString::fromUtf8(subtitle)}))
            << year;
    }
}

TEST(SongListOpeners, BothWaysCarryTheWholeDescriptor)
{
    // Three fields hold characters with a meaning in a URL, a space or non-Latin text. Unescaped,
    // the id would end at its "&".
    const SongListPageInfo info{QStringLiteral("folder"), QStringLiteral("/a&b=c+d %"), QStringLiteral("歌 & more"),
                                QString(), false, true, QStringLiteral("x?y#z")};
    AppEventBus routeBus;
    AppRouter router{routeBus};
    ASSERT_TRUE(goToSongList(router, info)) << router.lastError().toStdString();
    EXPECT_EQ(pageInfoFromMap(router.stack().back().match.queryParameters), info);
    EXPECT_EQ(router.stack().back().match.matchedPath, QStringLiteral("/songs"));

    ASSERT_TRUE(pushSongList(router, folderPageInfo(QStringLiteral("f2"), QStringLiteral("Inner"))));
    EXPECT_EQ(pageInfoFromMap(router.stack().back().match.queryParameters),
              (SongListPageInfo{QStringLiteral("folder"), QStringLiteral("f2"), QStringLiteral("Inner")}));
}

TEST(SongListOpeners, PlaylistSubtitleTellsWhenItWasCreatedExceptOnAudioStation)
{
    test::ScopedFakeClock clock;
    const QDateTime now(QDate(2026, 12, 14), QTime(10, 0), Qt::UTC);
    // The subtitle's age text is relative to the current time, so the clock is pinned before it is
    // built.
    clock->setNow(now);
    Playlist playlist;
    playlist.type = QStringLiteral("navidrome");
    playlist.itemId = QStringLiteral("p1");
    playlist.name = QStringLiteral("Road trip");
    playlist.createTime = now.addDays(-2);
    EXPECT_EQ(playlistPageInfo(playlist), (SongListPageInfo{QStringLiteral("song_list"), QStringLiteral("p1"),
                                                            QStringLiteral("Road trip"),
                                                            QStringLiteral("Created at: 2 days ago")}));
    playlist.rules = QStringLiteral("{}");
    EXPECT_TRUE(playlistPageInfo(playlist).isSmartPlaylist);
    // createTime is still set, so the type alone empties the subtitle.
    playlist.type = QStringLiteral("audioStation");
    EXPECT_EQ(playlistPageInfo(playlist).pageSubTitle, QString());
}
