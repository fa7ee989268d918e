#include "store/db/SongQueries.h"

#include "tests/store/db/LibraryFiles.h"
#include "tests/store/support/LibraryFixture.h"

#include <functional>

using namespace vantelo;

namespace {

// The total a page reports must be the number of matching songs after every
// kind of write, also when an earlier page of the same filter remembered it.
class SongCountTest : public test::LibraryFixture {
protected:
    static SongEntity variedSong(int n)
    {
        SongEntity entity = song(QStringLiteral("s%1").arg(n), QStringLiteral("Song %1").arg(n));
        entity.rating = n % 3 * 2;
        entity.duration = 100 + n % 7 * 20;
        entity.playCount = n % 4 == 0 ? 0 : n;
        entity.year = 1990 + n % 30;
        entity.suffix = n % 5 == 0 ? QStringLiteral("mp3") : QStringLiteral("flac");
        entity.albumId = QStringLiteral("al-%1").arg(n % 3);
        entity.artistIds = {QStringLiteral("ar-%1").arg(n % 2)};
        if (n % 4 == 1)
            entity.starred = QDateTime(QDate(2024, 3, 1), QTime(8, 0));
        computeRowSortKeys(entity);
        return entity;
    }

    static QList<SongEntity> variedSongs(int from, int to)
    {
        QList<SongEntity> list;
        for (int n = from; n < to; ++n)
            list << variedSong(n);
        return list;
    }

    static QList<ListFilters> everyFilter()
    {
        const ListFilters scope = {{FilterType::serverId, QStringLiteral("S1")},
                                   {FilterType::sectionId, QStringLiteral("default")}};
        return {
            scope,
            scope + ListFilters{{FilterType::stars, qint64(2)}},
            scope + ListFilters{{FilterType::stars, qint64(2)}, {FilterType::maxDuration, qint64(160)}},
            scope + ListFilters{{FilterType::favorite, true}},
            scope + ListFilters{{FilterType::notPlayed, true}},
            scope + ListFilters{{FilterType::fileType, QStringLiteral("MP3")}},
            scope + ListFilters{{FilterType::decade, DecadeRange{2000, 2009}}},
            scope + ListFilters{{FilterType::album, QStringLiteral("al-1")}},
            scope + ListFilters{{FilterType::artist, QStringLiteral("ar-0")}},
            scope + ListFilters{{FilterType::keyword, QStringLiteral("song 1")}},
            scope + ListFilters{{FilterType::keyword, QStringLiteral("g 2")}, {FilterType::stars, qint64(2)}},
            {{FilterType::serverId, QStringLiteral("S1")}},
            {},
        };
    }

    std::optional<qint64> reportedTotal(const ListFilters& filters)
    {
        return test::awaitTask(songs.querySongsPage(filters, 1, 3, {SortType::nameAsc}, MusicServerType::subsonic)).total;
    }

    qsizetype matchingSongs(const ListFilters& filters)
    {
        return test::awaitTask(songs.querySongsPage(filters, 1, 0, {SortType::nameAsc}, MusicServerType::subsonic))
            .items.size();
    }

    SongQueries songs{database};
};

struct Write {
    const char* name;
    std::function<void(SongQueries&, const QString& databasePath)> run;
};

} // namespace

TEST_F(SongCountTest, TotalsFollowEveryKindOfWrite)
{
    test::awaitTask(songs.saveSongsWithLocalState(variedSongs(0, 40)));
    // Songs of servers and sections that sort before and after the listed one.
    QList<SongEntity> elsewhere;
    for (const auto& [server, section] : {std::pair{"S0", "default"}, std::pair{"S9", "default"},
                                          std::pair{"S1", "a-section"}, std::pair{"S1", "z-section"}}) {
        for (int n = 0; n < 3; ++n) {
            SongEntity entity = song(QStringLiteral("%1-%2").arg(QString::fromLatin1(section)).arg(n),
                                     QStringLiteral("Elsewhere"), QString::fromLatin1(server));
            entity.sectionId = QString::fromLatin1(section);
            elsewhere << entity;
        }
    }
    test::awaitTask(songs.saveSongsWithLocalState(elsewhere));
    const QList<Write> writes = {
        {"new songs", [](SongQueries& q, const QString&) { test::awaitTask(q.saveSongsWithLocalState(variedSongs(40, 52))); }},
        {"songs replaced with other values",
         [](SongQueries& q, const QString&) {
             QList<SongEntity> changed = variedSongs(0, 10);
             for (SongEntity& entity : changed) {
                 entity.rating = 2;
                 entity.starred.reset();
                 entity.suffix = QStringLiteral("mp3");
             }
             test::awaitTask(q.saveSongsWithLocalState(changed));
         }},
        {"rows written without local state",
         [](SongQueries& q, const QString&) { test::awaitTask(q.saveSongs(variedSongs(52, 60))); }},
        {"a play",
         [](SongQueries& q, const QString&) {
             SongEntity played = variedSong(4);
             played.playCount = 1;
             test::awaitTask(q.updateSongRow(played));
         }},
        {"star", [](SongQueries& q, const QString&) { test::awaitTask(q.starSongRow(QStringLiteral("s2"), QStringLiteral("S1"))); }},
        {"unstar",
         [](SongQueries& q, const QString&) { test::awaitTask(q.unstarSongRow(QStringLiteral("s13"), QStringLiteral("S1"))); }},
        {"removed on the server",
         [](SongQueries& q, const QString&) {
             test::awaitTask(q.deleteSongRowsByItemId(QStringLiteral("s20"), QStringLiteral("S1"), std::nullopt));
         }},
        {"deleted by key",
         [](SongQueries& q, const QString&) {
             test::awaitTask(q.deleteSongRowsByKeys({variedSong(21).rowId, variedSong(22).rowId}));
         }},
        {"written by another connection",
         [](SongQueries&, const QString& path) {
             test::RawSqlite(path).exec(QStringLiteral("UPDATE song SET rating = 2, play_count = 0 WHERE item_id = 's30'"));
         }},
        {"section emptied",
         [](SongQueries& q, const QString&) {
             test::awaitTask(q.deleteSongsOfServer(QStringLiteral("S1"), QStringLiteral("default")));
         }},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        for (const ListFilters& filters : everyFilter())
            reportedTotal(filters);
        write.run(songs, databasePath());
        for (qsizetype at = 0; at < everyFilter().size(); ++at) {
            SCOPED_TRACE(at);
            const ListFilters filters = everyFilter().at(at);
            EXPECT_EQ(reportedTotal(filters), qint64(matchingSongs(filters)));
        }
    }
    EXPECT_EQ(reportedTotal(everyFilter().first()), qint64(0));
}
