/*
 * Checks the record that names the page a song list came from. Two strings are derived from it, a
 * tag for the play source and an id for the play queue, and they agree for some page types and
 * differ on purpose for others. The record also travels as a map of strings and has to come back
 * unchanged.
 */
#include "playback/queue/SongListPageInfo.h"

#include <gtest/gtest.h>

using namespace vantelo;

TEST(SongListPageInfo, TagAndQueueIdPerSource)
{
    struct Case {
        const char* type;
        const char* id;
        const char* tag;
        const char* queueId;
    };
    // The tag keeps the id as given, even when empty or blank, whereas the queue id drops a blank
    // id together with the equals sign. Artist, genre, recent and search pages have an empty tag
    // but still a queue id of their own.
    const Case cases[] = {
        {"all_music", "", "all_music", "all_music"},
        {"starred_music", "", "starred_music", "starred_music"},
        {"album", "a1", "album=a1", "album=a1"},
        // An album without id: the two differ, so its queue is never "the same list".
        {"album", "", "album=", "album"},
        {"folder", "  ", "folder=  ", "folder"},
        {"suggest", "s9", "suggest=s9", "suggest=s9"},
        {"song_list", "p2", "song_list=p2", "song_list=p2"},
        {"artist_song", "ar1", "", "artist_song=ar1"},
        {"genre", "Rock", "", "genre=Rock"},
        {"recent_played_song", "", "", "recent_played_song"},
        {"search", "", "", "search"},
    };
    for (const Case& c : cases) {
        const SongListPageInfo info{QString::fromUtf8(c.type), QString::fromUtf8(c.id)};
        EXPECT_EQ(playSourceTag(info), QString::fromUtf8(c.tag)) << c.type << " '" << c.id << "'";
        EXPECT_EQ(playQueueIdOf(info), QString::fromUtf8(c.queueId)) << c.type << " '" << c.id << "'";
    }
}

TEST(SongListPageInfo, ArgsReadBackToTheSameRecord)
{
    // Quotes, an ampersand and markup must pass through unescaped. The two flags differ, so
    // swapping them would be noticed.
    const SongListPageInfo info{QStringLiteral("song_list"), QStringLiteral("p1"), QStringLiteral("Mix & \"more\""),
                                QStringLiteral("Created at: now"), true, false, QStringLiteral("<b>c</b>")};
    const QMap<QString, QString> args = songListPageArgs(info);
    EXPECT_EQ(args.size(), 7);
    EXPECT_EQ(args.value(QStringLiteral("isSmartPlaylist")), QStringLiteral("true"));
    EXPECT_EQ(args.value(QStringLiteral("playlistVisible")), QStringLiteral("false"));
    EXPECT_EQ(pageInfoFromMap(args), info);
}

TEST(SongListPageInfo, FlagsAreTrueOnlyForTheExactText)
{
    // An empty map gives the default record. Flag text is compared without trimming or case
    // folding, so " true" reads as false.
    EXPECT_EQ(pageInfoFromMap({}), SongListPageInfo{});
    for (const char* text : {"TRUE", "True", "1", "yes", " true"})
        EXPECT_FALSE(pageInfoFromMap({{QStringLiteral("isSmartPlaylist"), QString::fromUtf8(text)}}).isSmartPlaylist)
            << text;
}
