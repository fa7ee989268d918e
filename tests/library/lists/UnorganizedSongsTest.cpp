/*
 * Looks for songs that lie at an unusual depth in the folders. The depth is the number of pieces a
 * path splits into, file name included; songs at the most common depth, or at several depths tied
 * for it, are the norm, and the rest are returned. Lists of fewer than ten songs give no result.
 * The helpers make each id equal to its position, so an expected result can be written as a range.
 */
#include "library/lists/UnorganizedSongs.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// One song per path; an empty text stands for a song without a path. Each
// song's id is its position.
QList<SongEntity> songsAt(const QStringList& paths)
{
    QList<SongEntity> songs;
    for (const QString& path : paths) {
        SongEntity song;
        // Taken before the song is added, so the first id is 0.
        song.id = QString::number(songs.size());
        // The path is left unset instead of being set to an empty text, which tests a missing path
        // apart from a blank one.
        if (!path.isEmpty())
            song.path = path;
        songs << song;
    }
    return songs;
}

// `count` paths of `depth` pieces, e.g. depth 3: "/d1/f.flac".
QStringList pathsOfDepth(int depth, int count, const QString& folder = QStringLiteral("d"))
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QString path;
        // The leading slash gives an empty first piece and the file name is the last, so depth - 2
        // folders go between them. Depth 2 has no folder, and smaller values give the same two
        // pieces.
        for (int piece = 1; piece < depth - 1; ++piece)
            path += u'/' + folder + QString::number(piece);
        paths << path + QStringLiteral("/f") + QString::number(i) + QStringLiteral(".flac");
    }
    return paths;
}

QStringList idsOf(const QList<SongEntity>& songs)
{
    QStringList ids;
    for (const SongEntity& song : songs)
        ids << song.id;
    return ids;
}

// The end is left out: range(7, 10) gives 7, 8 and 9.
QStringList range(int from, int to)
{
    QStringList ids;
    for (int i = from; i < to; ++i)
        ids << QString::number(i);
    return ids;
}

TEST(UnorganizedSongsTest, SongsOutsideTheMostCommonDepthsAreListed)
{
    struct Case {
        const char* name;
        QStringList paths;
        QStringList expected;
    };
    // In the order case, depth 4 is the norm with ids 1 to 7. Depth 3 is seen first and gives 0
    // and 9, then depth 5 gives 8, 10 and 11, so the result is grouped by depth and not sorted by
    // id.
    const QList<Case> cases = {
        {"nine songs are too few, whatever their depths", pathsOfDepth(5, 6) + pathsOfDepth(3, 3), {}},
        {"seven at depth 5 and three at depth 6: the three", pathsOfDepth(5, 7) + pathsOfDepth(6, 3), range(7, 10)},
        {"five and five tie: nothing", pathsOfDepth(5, 5) + pathsOfDepth(6, 5), {}},
        {"four, four and two: the two", pathsOfDepth(5, 4) + pathsOfDepth(6, 4) + pathsOfDepth(4, 2), range(8, 10)},
        {"one depth only: nothing", pathsOfDepth(5, 10), {}},
        {"path-less songs count towards ten but are never listed",
         QStringList(4, QString()) + pathsOfDepth(4, 6), {}},
        {"path-less songs reach ten for a real outlier",
         QStringList(3, QString()) + pathsOfDepth(4, 5) + pathsOfDepth(5, 2), range(8, 10)},
        {"other depths in the order first seen, songs in list order",
         pathsOfDepth(3, 1) + pathsOfDepth(4, 7) + pathsOfDepth(5, 1) + pathsOfDepth(3, 1) + pathsOfDepth(5, 2),
         {QStringLiteral("0"), QStringLiteral("9"), QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("11")}},
        {"blank paths have no depth",
         QStringList{QStringLiteral("  ")} + pathsOfDepth(4, 7) + pathsOfDepth(5, 2), range(8, 10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idsOf(findUnorganizedSongs(songsAt(c.paths))), c.expected) << c.name;
}

TEST(UnorganizedSongsTest, BackslashesCountAsSlashesAndEmptyPiecesCount)
{
    struct Case {
        const char* path;
        std::optional<qsizetype> depth;
    };
    // A leading slash counts as an empty piece, so /a/x.flac has 3, just as A//x.flac has. A drive
    // letter is a piece like any other. A path of white space has no depth, not a depth of 1.
    const QList<Case> cases = {
        {"D:\\Music\\A\\x.flac", 4},
        {"/Music/A/x.flac", 4},
        {"A\\x.flac", 2},
        {"A//x.flac", 3},
        {"/a/x.flac", 3},
        {"x.flac", 1},
        {" \t", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pathDepth(QString::fromUtf8(c.path)), c.depth) << c.path;
    EXPECT_EQ(pathDepth(std::nullopt), std::nullopt);

    // Ten songs just reach the minimum. Ids 0 to 8 have depth 4 and id 9 has depth 3. If
    // backslashes did not split, the Windows path, id 7, would have depth 1 and be listed too.
    QStringList mixed = pathsOfDepth(4, 7);
    mixed << QStringLiteral("C:\\M\\A\\x.flac") << QStringLiteral("/M/A/y.flac") << QStringLiteral("/M/z.flac");
    EXPECT_EQ(idsOf(findUnorganizedSongs(songsAt(mixed))), QStringList{QStringLiteral("9")})
        << "the Windows path sits with the majority";
}

} // namespace
