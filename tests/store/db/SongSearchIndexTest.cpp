// Keyword searches through the song search index must give exactly what
// reading every song gives, and the index must mirror the song rows after
// every kind of write, an interrupted write and an upgrade.
#include "store/db/LibrarySchema.h"
#include "store/db/SearchKey.h"
#include "store/db/SongQueries.h"
#include "store/db/SongSearchIndex.h"
#include "store/db/SqlStatement.h"
#include "store/db/SqliteBatchStatement.h"

#include "tests/store/db/LibraryFiles.h"
#include "tests/store/support/LibraryFixture.h"

#include <QScopeGuard>
#include <QSet>
#include <csignal>
#include <functional>
#include <memory>
#include <set>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vantelo;

namespace {

using Trigram = std::tuple<QString, qint64, QString, qint64>;

// Every (trigram, row, column, position) the index should hold for the
// song rows, and what it holds.
std::set<Trigram> expectedTrigrams(QSqlDatabase& db)
{
    std::set<Trigram> expected;
    SqlStatement rows(db, QStringLiteral("SELECT rowid, title_fold, album_fold, artist_fold, album_artist_fold FROM song"));
    rows.exec();
    while (rows.next()) {
        for (int column = 0; column < kSongSearchColumns.size(); ++column) {
            const QList<uint> text = rows.query().value(column + 1).toString().toUcs4();
            for (qsizetype at = 0; at + 3 <= text.size(); ++at)
                expected.insert({QString::fromUcs4(text.constData() + at, 3), rows.query().value(0).toLongLong(),
                                 foldColumn(kSongSearchColumns[column]), at});
        }
    }
    return expected;
}

std::set<Trigram> indexedTrigrams(QSqlDatabase& db)
{
    execSql(db, QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS temp.song_search_entries "
                               "USING fts5vocab(main, song_search, instance)"));
    std::set<Trigram> held;
    SqlStatement rows(db, QStringLiteral("SELECT term, doc, col, offset FROM temp.song_search_entries"));
    rows.exec();
    while (rows.next())
        held.insert({rows.query().value(0).toString(), rows.query().value(1).toLongLong(),
                     rows.query().value(2).toString(), rows.query().value(3).toLongLong()});
    return held;
}

using Gram = std::pair<QString, qint64>;

// Every (token, row) the index of characters and pairs should hold, and what
// it holds.
std::set<Gram> expectedGrams(QSqlDatabase& db)
{
    std::set<Gram> expected;
    SqlStatement rows(db, QStringLiteral("SELECT rowid, title_fold, album_fold, artist_fold, album_artist_fold FROM song"));
    rows.exec();
    while (rows.next()) {
        QList<QByteArray> texts;
        for (int column = 1; column <= kSongSearchColumns.size(); ++column)
            texts << rows.query().value(column).toString().toUtf8();
        const QList<QByteArrayView> columns(texts.begin(), texts.end());
        for (const QByteArray& token : SongSearchIndex::gramText(columns).split(' ')) {
            if (!token.isEmpty())
                expected.insert({QString::fromLatin1(token), rows.query().value(0).toLongLong()});
        }
    }
    return expected;
}

std::set<Gram> indexedGrams(QSqlDatabase& db)
{
    execSql(db, QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS temp.song_gram_entries "
                               "USING fts5vocab(main, song_gram, instance)"));
    std::set<Gram> held;
    SqlStatement rows(db, QStringLiteral("SELECT term, doc FROM temp.song_gram_entries"));
    rows.exec();
    while (rows.next())
        held.insert({rows.query().value(0).toString(), rows.query().value(1).toLongLong()});
    return held;
}

using CharacterCount = std::tuple<QString, QString, qint64, qint64>;

// Per section and character: how many songs hold it in a search column, as
// LIKE counts them over the rows, and as kept with the index (non-zero).
std::set<CharacterCount> expectedCharacterCounts(QSqlDatabase& db)
{
    std::set<std::tuple<QString, QString, uint>> present;
    SqlStatement rows(db, QStringLiteral("SELECT server_id, section_id, title_fold, album_fold, artist_fold, "
                                         "album_artist_fold FROM song WHERE server_id IS NOT NULL AND section_id IS NOT NULL"));
    rows.exec();
    while (rows.next()) {
        for (int column = 2; column < 2 + kSongSearchColumns.size(); ++column)
            for (uint character : rows.query().value(column).toString().toUcs4())
                present.insert({rows.query().value(0).toString(), rows.query().value(1).toString(), character});
    }
    std::set<CharacterCount> expected;
    for (const auto& [server, section, character] : present) {
        const QString pattern = QLatin1Char('%') + escapeLikeText(QString::fromUcs4(&character, 1)) + QLatin1Char('%');
        SqlStatement count(db, QStringLiteral("SELECT count(*) FROM song WHERE server_id = ? AND section_id = ? AND "
                                              "(title_fold like ? escape '\\' OR album_fold like ? escape '\\' OR "
                                              "artist_fold like ? escape '\\' OR album_artist_fold like ? escape '\\')"));
        expected.insert({server, section, qint64(character),
                         count.exec({server, section, pattern, pattern, pattern, pattern}).singleInt()});
    }
    return expected;
}

std::set<CharacterCount> heldCharacterCounts(QSqlDatabase& db)
{
    std::set<CharacterCount> held;
    SqlStatement rows(db, QStringLiteral("SELECT server_id, section_id, ch, songs FROM song_char_count"));
    rows.exec();
    while (rows.next())
        held.insert({rows.query().value(0).toString(), rows.query().value(1).toString(),
                     rows.query().value(2).toLongLong(), rows.query().value(3).toLongLong()});
    return held;
}

// Both indexes and the per-section character counts equal the song rows.
void expectIndexesEqualRows(QSqlDatabase& db)
{
    const auto expected = expectedTrigrams(db);
    const auto held = indexedTrigrams(db);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(held.size(), expected.size());
    EXPECT_TRUE(held == expected) << "the trigram index differs from the song rows";
    const auto expectedPairs = expectedGrams(db);
    const auto heldPairs = indexedGrams(db);
    EXPECT_EQ(heldPairs.size(), expectedPairs.size());
    EXPECT_TRUE(heldPairs == expectedPairs) << "the character index differs from the song rows";
    EXPECT_TRUE(heldCharacterCounts(db) == expectedCharacterCounts(db))
        << "the character counts differ from counting the song rows";
}

class SongSearchIndexTest : public test::LibraryFixture {
protected:
    static SongEntity titled(const QString& itemId, const QString& title, int day, const QString& artist = {})
    {
        SongEntity entity = song(itemId, title);
        if (!artist.isEmpty())
            entity.artists = {artist};
        entity.createTime = QDateTime(QDate(2024, 1, 1).addDays(day), QTime(12, 0), Qt::UTC);
        computeRowSortKeys(entity);
        return entity;
    }

    // A row as a batch save stores it: model fields built, an empty local state.
    static SongEntity withLocalState(SongEntity entity)
    {
        entity = buildSongModel(entity);
        entity.localSong = LocalSong();
        entity.localSong->rowId = entity.rowId;
        return entity;
    }

    // Once it has taken in the changes noted since the last batch (as every
    // search does first), the index holds exactly the rows' trigrams.
    void expectIndexMirrorsRows()
    {
        test::awaitTask(database.run([](QSqlDatabase& db) {
            SongSearchIndex::catchUp(db);
            expectIndexesEqualRows(db);
        }));
    }

    // Marks the index as not built, so searches read every song (as in an
    // upgraded file), or as built again. The index itself stays.
    void useIndex(bool use)
    {
        test::awaitTask(database.run([use](QSqlDatabase& db) {
            execSql(db, QStringLiteral("UPDATE song_search_state SET built_through = ?"),
                    {use ? std::numeric_limits<qint64>::max() : qint64(0)});
        }));
        ASSERT_EQ(test::awaitTask(songs.isSearchIndexReady()), use);
    }

    // What `pages` gives through the index, then by reading every song.
    template<typename Pages>
    auto indexedAndScanned(const Pages& pages)
    {
        auto indexed = pages();
        useIndex(false);
        auto scanned = pages();
        useIndex(true);
        return std::pair{std::move(indexed), std::move(scanned)};
    }

    struct Found {
        QStringList ids;
        std::optional<qint64> total;
        bool operator==(const Found&) const = default;
    };

    // The pages of `filters` in three sorts, each page's rows and total.
    std::vector<Found> pagesInThreeSorts(const ListFilters& filters, std::initializer_list<qint64> pages, qint64 pageSize)
    {
        std::vector<Found> found;
        for (SortType sort : {SortType::addTimeDesc, SortType::nameAsc, SortType::starTimeDesc})
            for (qint64 page : pages) {
                const auto result =
                    test::awaitTask(songs.querySongsPage(filters, page, pageSize, {sort}, MusicServerType::subsonic));
                Found one{{}, result.total};
                for (const SongEntity& entity : result.items)
                    one.ids << entity.id;
                found.push_back(one);
            }
        return found;
    }

    Found keywordPage(const QString& keyword, SortType sort, qint64 page, qint64 pageSize)
    {
        const ListFilters filters = {{FilterType::serverId, QStringLiteral("S1")},
                                     {FilterType::sectionId, QStringLiteral("default")},
                                     {FilterType::keyword, keyword}};
        const auto result = test::awaitTask(songs.querySongsPage(filters, page, pageSize, {sort}, MusicServerType::subsonic));
        Found found{{}, result.total};
        for (const SongEntity& entity : result.items)
            found.ids << entity.id;
        return found;
    }

    QStringList titleSearch(const QString& keyword, qint64 page, qint64 pageSize,
                            const std::optional<QString>& section = std::nullopt)
    {
        QStringList ids;
        for (const SongEntity& entity :
             test::awaitTask(songs.searchSongsByTitle(keyword, QStringLiteral("S1"), section, page, pageSize)))
            ids << entity.id;
        return ids;
    }

    // Songs 0-239 of section "default" and 0-29 of section "other", as
    // `songOf` makes them (without local state), saved; in that order.
    QList<SongEntity> saveTwoSections(const std::function<SongEntity(int, const QString&)>& songOf)
    {
        QList<SongEntity> library;
        for (int i = 0; i < 240; ++i)
            library << withLocalState(songOf(i, QStringLiteral("default")));
        for (int i = 0; i < 30; ++i)
            library << withLocalState(songOf(i, QStringLiteral("other")));
        test::awaitTask(songs.saveSongsWithLocalState(library));
        return library;
    }

    SongQueries songs{database};
};

struct KeywordCase {
    const char* keyword;
    // Every matching song (none: left to the case folding of the platform).
    std::optional<QStringList> expected;
};

} // namespace

TEST_F(SongSearchIndexTest, IndexedSearchGivesTheScansRowsOrderAndTotal)
{
    // Equal creation days give ties in the newest-first order.
    const QList<SongEntity> library = {
        titled("s1", QStringLiteral("Alpha"), 1),
        titled("s2", QStringLiteral("晴天"), 2),
        titled("s3", QStringLiteral("夜曲 晴天"), 2),
        titled("s4", QStringLiteral("夜曲晴"), 3),
        titled("s5", QStringLiteral("Été indien"), 3),
        titled("s6", QStringLiteral("L'été"), 4, QStringLiteral("ÉTÉ Band")),
        titled("s7", QStringLiteral("100% Pure"), 5),
        titled("s8", QStringLiteral("1000 Pure"), 5),
        titled("s9", QStringLiteral("a_b side"), 6),
        titled("s10", QStringLiteral("axb side"), 6),
        titled("s11", QStringLiteral("Straße"), 7),
        titled("s12", QStringLiteral("STRASSE"), 7),
        titled("s13", QStringLiteral("🎵 Tune"), 8),
        titled("s14", QStringLiteral("Tune 🎵🎶"), 8),
        titled("s15", QStringLiteral("back\\slash"), 9),
        titled("s16", QStringLiteral("quote \"x\""), 9),
    };
    test::awaitTask(songs.saveSongsWithLocalState(library));
    ASSERT_TRUE(test::awaitTask(songs.isSearchIndexReady()));

    const KeywordCase cases[] = {
        // Every song's album is "Album".
        {"a", QStringList{"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10", "s11", "s12", "s13", "s14", "s15", "s16"}},
        {"晴天", QStringList{"s2", "s3"}},
        {"夜曲 晴", QStringList{"s3"}},
        {"ÉTÉ", QStringList{"s6", "s5"}},
        {"100%", QStringList{"s7"}},
        {"a_b", QStringList{"s9"}},
        {"ß", std::nullopt},
        {"🎵", QStringList{"s13", "s14"}},
        {"🎵🎶", QStringList{"s14"}},
        {"tune 🎵", QStringList{"s14"}},
        {"k\\s", QStringList{"s15"}},
        {"\"x\"", QStringList{"s16"}},
        {"pure", QStringList{"s7", "s8"}},
        {"%", QStringList{"s7"}},
        {"_", QStringList{"s9"}},
        {"\\", QStringList{"s15"}},
        {"\"", QStringList{"s16"}},
        {"ra", QStringList{"s11", "s12"}},
        {"é", QStringList{"s5", "s6"}},
        {"晴", QStringList{"s2", "s3", "s4"}},
        {"e ", QStringList{"s14", "s16"}},
        {"absent", QStringList{}},
        {"zq", QStringList{}},
    };
    for (const KeywordCase& c : cases) {
        const QString keyword = QString::fromUtf8(c.keyword);
        SCOPED_TRACE(c.keyword);
        // Pages of both sorts, every match at once, and title search pages.
        auto search = [&](std::vector<Found>& pages, std::vector<QStringList>& titles) {
            for (SortType sort : {SortType::addTimeDesc, SortType::nameAsc})
                for (qint64 page : {1, 2})
                    pages.push_back(keywordPage(keyword, sort, page, 2));
            pages.push_back(keywordPage(keyword, SortType::addTimeDesc, 1, 0));
            for (const std::optional<QString>& section : {std::optional<QString>(), std::optional<QString>(QStringLiteral("default"))})
                for (qint64 page : {1, 2, 3})
                    titles.push_back(titleSearch(keyword, page, 2, section));
        };
        std::vector<Found> indexed, scanned;
        std::vector<QStringList> indexedTitles, scannedTitles;
        search(indexed, indexedTitles);
        useIndex(false);
        search(scanned, scannedTitles);
        useIndex(true);

        EXPECT_TRUE(indexed == scanned);
        EXPECT_EQ(indexedTitles, scannedTitles);
        EXPECT_FALSE(indexed.back().ids.isEmpty() && c.expected && !c.expected->isEmpty());
        // Every match: wildcards match themselves.
        if (c.expected) {
            EXPECT_EQ(QSet<QString>(indexed.back().ids.begin(), indexed.back().ids.end()),
                      QSet<QString>(c.expected->begin(), c.expected->end()));
            EXPECT_EQ(indexed.back().total, c.expected->size());
        }
    }
}

TEST_F(SongSearchIndexTest, KeywordPagesOfASectionAmongOthersEqualTheScan)
{
    // Section "default" of S1 beside a smaller and then a larger rest of the
    // table; a few songs starred and rated, equal days giving ties.
    auto songOf = [](int i, const QString& server, const QString& section) {
        SongEntity entity = titled(QStringLiteral("%1-%2-%3").arg(server, section).arg(i),
                                   QStringLiteral("%1 Night %2").arg(i % 3 ? QStringLiteral("Blue") : QStringLiteral("Red")).arg(i),
                                   i / 3);
        entity.serverId = server;
        entity.sectionId = section;
        entity.rating = i % 4;
        entity.albumId = QStringLiteral("al-%1").arg(i % 3);
        entity.artistIds = {QStringLiteral("ar-%1").arg(i % 2)};
        if (i % 5 == 0)
            entity.starred = QDateTime(QDate(2024, 2, 1).addDays(i), QTime(8, 0), Qt::UTC);
        return withLocalState(entity);
    };
    QList<SongEntity> section;
    for (int i = 0; i < 40; ++i)
        section << songOf(i, QStringLiteral("S1"), QStringLiteral("default"));
    QList<SongEntity> few;
    for (int i = 0; i < 10; ++i)
        few << songOf(i, QStringLiteral("S0"), QStringLiteral("default")) << songOf(i, QStringLiteral("S1"), QStringLiteral("zz"));
    QList<SongEntity> many;
    for (int i = 0; i < 60; ++i)
        many << songOf(i, QStringLiteral("S2"), QStringLiteral("default")) << songOf(i, QStringLiteral("S1"), QStringLiteral("a"));

    const ListFilters scopes[] = {
        {},
        {{FilterType::favorite, true}},
        {{FilterType::stars, qint64(2)}},
        {{FilterType::album, QStringLiteral("al-1")}},
        {{FilterType::artist, QStringLiteral("ar-0")}},
        {{FilterType::artist, QStringLiteral("AR-1")}, {FilterType::favorite, true}},
        {{FilterType::notPlayed, true}, {FilterType::maxDuration, qint64(1000)}},
    };
    // Songs of another server saved between the section's and removed again:
    // the section is the whole table, its row ids three times as far apart
    // as its songs are many.
    QList<SongEntity> between;
    for (int i = 0; i < 40; ++i) {
        between << section[i];
        for (int j = 0; j < 2; ++j)
            between << songOf(i * 2 + j, QStringLiteral("S2"), QStringLiteral("default"));
    }
    for (const QList<SongEntity>* rest : {&few, &many, &between}) {
        if (rest == &between) {
            test::awaitTask(songs.saveSongsWithLocalState(between));
            test::awaitTask(songs.deleteSongsOfServer(QStringLiteral("S2"), std::nullopt));
        } else {
            test::awaitTask(songs.saveSongsWithLocalState(section + *rest));
        }
        for (const char* keyword : {"r", "ni", "red", "blue night 1", "night 3", "absent"}) {
            for (const ListFilters& extra : scopes) {
                SCOPED_TRACE(std::string(keyword) + " with " + std::to_string(extra.size()) + " more filters, rest "
                             + std::to_string(rest->size()));
                ListFilters filters = {{FilterType::serverId, QStringLiteral("S1")},
                                       {FilterType::sectionId, QStringLiteral("default")},
                                       {FilterType::keyword, QString::fromUtf8(keyword)}};
                filters += extra;
                auto pages = [&] { return pagesInThreeSorts(filters, {1, 2, 5}, 3); };
                const auto [indexed, scanned] = indexedAndScanned(pages);
                EXPECT_TRUE(indexed == scanned);
                // An album or an artist may hold none of a keyword's songs.
                if (std::string(keyword) == "absent")
                    EXPECT_EQ(indexed.front().total, 0);
                else if (&extra - scopes < 3)
                    EXPECT_NE(indexed.front().total.value_or(0), 0);
            }
            // Title search pages of the section and of the whole server.
            for (const std::optional<QString>& scope : {std::optional<QString>(), std::optional<QString>(QStringLiteral("default"))}) {
                SCOPED_TRACE(std::string(keyword) + " title search" + (scope ? " in the section" : "") + ", rest "
                             + std::to_string(rest->size()));
                auto pages = [&] {
                    std::vector<QStringList> found;
                    for (qint64 page : {1, 2, 5, 9})
                        found.push_back(titleSearch(QString::fromUtf8(keyword), page, 3, scope));
                    return found;
                };
                const auto [indexed, scanned] = indexedAndScanned(pages);
                EXPECT_EQ(indexed, scanned);
            }
        }
        test::awaitTask(songs.deleteSongsOfServer(QStringLiteral("S2"), std::nullopt));
        test::awaitTask(songs.deleteSongsOfServer(QStringLiteral("S0"), std::nullopt));
        test::awaitTask(songs.deleteSongsOfServer(QStringLiteral("S1"), std::nullopt));
    }
}

TEST_F(SongSearchIndexTest, DenseKeywordPagesEqualTheScanAtEveryDepth)
{
    // 'x' and "mix" in half the titles of the section, 'q' in a few, 'k'
    // in none; a smaller other section holds them too. Equal days give ties,
    // every seventh song is starred (NULLs in the star-date order).
    auto songOf = [](int i, const QString& section) {
        const QString word = i % 2 ? QStringLiteral("Mix") : i % 23 == 0 ? QStringLiteral("Quiet") : QStringLiteral("Song");
        SongEntity entity = titled(QStringLiteral("%1-%2").arg(section).arg(i), QStringLiteral("%1 %2").arg(word).arg(i), i / 4);
        entity.sectionId = section;
        if (i % 7 == 0)
            entity.starred = QDateTime(QDate(2024, 3, 1).addDays(i % 5), QTime(8, 0), Qt::UTC);
        return entity;
    };
    const QList<SongEntity> library = saveTwoSections(songOf);

    // With the other section, then with the section alone in the library.
    for (bool alone : {false, true}) {
        if (alone)
            test::awaitTask(songs.deleteSongsOfServer(QStringLiteral("S1"), QStringLiteral("other")));
        for (const char* keyword : {"x", "X", "q", "k", "1", "mi", "mix 1", "song", "zz"}) {
            for (SortType sort : {SortType::addTimeDesc, SortType::addTimeAsc, SortType::nameAsc, SortType::starTimeDesc,
                                  SortType::artistAsc}) {
                SCOPED_TRACE(std::string(keyword) + " sorted " + std::to_string(int(sort)) + (alone ? " alone" : ""));
                auto pages = [&] {
                    std::vector<Found> found;
                    for (qint64 page = 1; page <= 20; ++page)
                        found.push_back(keywordPage(QString::fromUtf8(keyword), sort, page, 7));
                    return found;
                };
                const auto [indexed, scanned] = indexedAndScanned(pages);
                EXPECT_TRUE(indexed == scanned);
                EXPECT_EQ(indexed.front().total.value_or(-1) == 0, std::string(keyword) == "k" || std::string(keyword) == "zz");
            }
            // Title search pages, newest first, of the section and of the server.
            for (const std::optional<QString>& section : {std::optional<QString>(), std::optional<QString>(QStringLiteral("default"))}) {
                SCOPED_TRACE(std::string(keyword) + " title search" + (section ? " in the section" : "") + (alone ? " alone" : ""));
                auto pages = [&] {
                    std::vector<QStringList> found;
                    for (qint64 page = 1; page <= 20; ++page)
                        found.push_back(titleSearch(QString::fromUtf8(keyword), page, 7, section));
                    return found;
                };
                const auto [indexed, scanned] = indexedAndScanned(pages);
                EXPECT_EQ(indexed, scanned);
                EXPECT_EQ(indexed.front().isEmpty(), std::string(keyword) == "k" || std::string(keyword) == "zz");
            }
        }
    }
    // The totals follow a write at once.
    test::awaitTask(songs.deleteSongRowsByKeys({library[1].rowId, library[3].rowId}));
    EXPECT_EQ(keywordPage(QStringLiteral("x"), SortType::addTimeDesc, 1, 7).total, 118);
    EXPECT_EQ(keywordPage(QStringLiteral("mix"), SortType::addTimeDesc, 1, 7).total, 118);
}

TEST_F(SongSearchIndexTest, KeywordBesideAFilterEqualsTheScanWhicheverSideIsNarrower)
{
    // Every song's album is "Album", so 'a' is in all of them; 'x' is in all
    // but "Quiet 5" and "mix" in half. Three songs are starred ("Quiet 5"
    // among them), one is rated five stars and every seventh two. The other
    // section holds neither 'x' nor "mix".
    auto songOf = [](int i, const QString& section) {
        const QString title = section != QStringLiteral("default") ? QStringLiteral("Song %1").arg(i)
                              : i == 5                             ? QStringLiteral("Quiet %1").arg(i)
                              : i % 2                              ? QStringLiteral("Mix %1").arg(i)
                                                                   : QStringLiteral("Box %1").arg(i);
        SongEntity entity = titled(QStringLiteral("%1-%2").arg(section).arg(i), title, i / 4);
        entity.sectionId = section;
        entity.rating = i == 3 ? 5 : i % 7 == 0 ? 2 : 0;
        entity.playCount = i % 3;
        if (i % 120 == 0 || i == 5)
            entity.starred = QDateTime(QDate(2024, 3, 1).addDays(i % 5), QTime(8, 0), Qt::UTC);
        return entity;
    };
    const QList<SongEntity> library = saveTwoSections(songOf);

    const ListFilters besides[] = {
        {{FilterType::favorite, true}},
        {{FilterType::stars, qint64(5)}},
        {{FilterType::stars, qint64(2)}},
        {{FilterType::stars, qint64(4)}},
        {{FilterType::notPlayed, true}},
        {{FilterType::favorite, true}, {FilterType::stars, qint64(2)}},
    };
    // Then without "Quiet 5": every song of the section holds 'x', none of
    // the other section does.
    for (bool quietGone : {false, true}) {
        if (quietGone)
            test::awaitTask(songs.deleteSongRowsByKeys({library[5].rowId}));
        for (const char* keyword : {"a", "x", "ix", "mix", "q", "k", "mix 1"}) {
            for (const ListFilters& beside : besides) {
                SCOPED_TRACE(std::string(keyword) + " beside filter " + std::to_string(&beside - besides)
                             + (quietGone ? " without Quiet" : ""));
                ListFilters filters = {{FilterType::serverId, QStringLiteral("S1")},
                                       {FilterType::sectionId, QStringLiteral("default")},
                                       {FilterType::keyword, QString::fromUtf8(keyword)}};
                filters += beside;
                auto pages = [&] { return pagesInThreeSorts(filters, {1, 2, 3, 40}, 2); };
                const auto [indexed, scanned] = indexedAndScanned(pages);
                EXPECT_TRUE(indexed == scanned);
                // The starred songs: 'x' is in two of them, 'a' in all.
                if (&beside == besides && std::string(keyword) == "x")
                    EXPECT_EQ(indexed.front().total, 2);
                if (&beside == besides && std::string(keyword) == "a")
                    EXPECT_EQ(indexed.front().total, quietGone ? 2 : 3);
            }
        }
    }
}

TEST_F(SongSearchIndexTest, IndexFollowsEveryKindOfWrite)
{
    QList<SongEntity> library;
    for (int i = 0; i < 6; ++i)
        library << titled(QStringLiteral("s%1").arg(i), QStringLiteral("Night %1").arg(i), i);
    SongEntity other = titled(QStringLiteral("o1"), QStringLiteral("Elsewhere"), 9);
    other.serverId = QStringLiteral("S2");
    other = buildSongModel(other);
    other.localSong = LocalSong();
    other.localSong->rowId = other.rowId;

    struct Step {
        const char* name;
        std::function<void()> write;
    };
    const Step steps[] = {
        {"save", [&] { test::awaitTask(songs.saveSongsWithLocalState(library + QList<SongEntity>{other})); }},
        {"save again, replacing rows",
         [&] {
             library[0].title = QStringLiteral("Morning");
             computeRowSortKeys(library[0]);
             test::awaitTask(songs.saveSongsWithLocalState({library[0]}));
         }},
        {"update",
         [&] {
             library[1].title = QStringLiteral("Dawn");
             library[1].artists = {QStringLiteral("Nouvelle")};
             computeRowSortKeys(library[1]);
             test::awaitTask(songs.updateSongRow(library[1]));
         }},
        {"save one song twice in a batch",
         [&] {
             SongEntity first = library[2];
             first.title = QStringLiteral("Dusk");
             computeRowSortKeys(first);
             test::awaitTask(songs.saveSongsWithLocalState({first, library[2]}));
         }},
        {"star (no searched column)", [&] { test::awaitTask(songs.starSongRow(QStringLiteral("s2"), QStringLiteral("S1"))); }},
        {"delete", [&] { test::awaitTask(songs.deleteSongRowsByKeys({library[3].rowId})); }},
        {"delete by item", [&] { test::awaitTask(songs.deleteSongRowsByItemId(QStringLiteral("s4"), QStringLiteral("S1"), std::nullopt)); }},
        {"section change",
         [&] {
             SongEntity moved = library[5];
             moved.sectionId = QStringLiteral("music");
             moved.title = QStringLiteral("Moved");
             computeRowSortKeys(moved);
             moved = buildSongModel(moved);
             moved.localSong = LocalSong();
             moved.localSong->rowId = moved.rowId;
             test::awaitTask(songs.deleteSongsOfServer(QStringLiteral("S1"), QStringLiteral("default")));
             test::awaitTask(songs.saveSongsWithLocalState({moved}));
         }},
        {"server removal", [&] { test::awaitTask(songs.deleteSongsOfServer(QStringLiteral("S2"), std::nullopt)); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.write();
        expectIndexMirrorsRows();
    }
    EXPECT_EQ(keywordPage(QStringLiteral("moved"), SortType::addTimeDesc, 1, 0).ids.size(), 0)
        << "the moved song is in section music";
    EXPECT_EQ(titleSearch(QStringLiteral("moved"), 1, 10), QStringList{QStringLiteral("s5")});
    EXPECT_TRUE(titleSearch(QStringLiteral("night"), 1, 10).isEmpty());
}

TEST_F(SongSearchIndexTest, AWriterKilledMidTransactionLeavesRowsAndIndexEqual)
{
    QList<SongEntity> library;
    for (int i = 0; i < 200; ++i)
        library << titled(QStringLiteral("s%1").arg(i), QStringLiteral("Night %1").arg(i), i);
    test::awaitTask(songs.saveSongsWithLocalState(library));
    settleDatabase();
    // No thread of ours may be inside SQLite at the fork: the child would
    // inherit its locks held and wait on them for ever.
    test::awaitTask(database.buildMissingIndexes());
    test::awaitTask(database.settleCheckpoints());

    // Another process rewrites and deletes rows in one transaction, spills it
    // into the write-ahead log and dies before committing.
    const QByteArray path = databasePath().toUtf8();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* connection = nullptr;
        if (sqlite3_open(path.constData(), &connection) != SQLITE_OK)
            _exit(2);
        const char* script =
            "PRAGMA recursive_triggers=ON; PRAGMA cache_size=1; BEGIN;"
            "UPDATE song SET title_fold = 'rewritten ' || rowid;"
            "DELETE FROM song WHERE rowid % 3 = 0;"
            "INSERT OR REPLACE INTO song SELECT * FROM song WHERE rowid % 3 = 1;";
        if (sqlite3_exec(connection, script, nullptr, nullptr, nullptr) != SQLITE_OK)
            _exit(3);
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer did not get to the kill: " << WEXITSTATUS(status);

    LibraryDatabase reopened;
    test::awaitTask(reopened.open(databasePath()));
    SongQueries again(reopened);
    EXPECT_EQ(test::awaitTask(again.countLocalSongs(QStringLiteral("S1"), QStringLiteral("default"))), 200);
    test::awaitTask(reopened.run([](QSqlDatabase& db) { expectIndexesEqualRows(db); }));
    EXPECT_TRUE(test::awaitTask(again.searchSongsByTitle(QStringLiteral("rewritten"), QStringLiteral("S1"), std::nullopt))
                    .isEmpty());
}

TEST_F(SongSearchIndexTest, AnUpgradedFileListsAtOnceScansThenUsesTheIndex)
{
    QList<SongEntity> library;
    for (int i = 0; i < 12'000; ++i)
        library << titled(QStringLiteral("s%1").arg(i), QStringLiteral("Night %1").arg(i), i % 500);
    test::awaitTask(songs.saveSongsWithLocalState(library));
    settleDatabase();
    const QString path = databasePath();
    const Found before = keywordPage(QStringLiteral("ht 11"), SortType::addTimeDesc, 2, 20);
    ASSERT_EQ(before.ids.size(), 20);
    // Closes the file: the fixture's database object starts over.
    std::destroy_at(&database);
    std::construct_at(&database);
    // Queries made for the closed database refuse to run: make them anew.
    songs = SongQueries{database};
    {
        // The file as version 27 left it: no search index (nor the rating
        // index of the step after it).
        test::RawSqlite raw(path);
        for (const char* statement :
             {"DROP TRIGGER song_search_insert", "DROP TRIGGER song_search_delete", "DROP TRIGGER song_search_update",
              "DROP TABLE song_search", "DROP TABLE song_search_state", "DROP TABLE song_search_queue",
              "DROP TABLE song_gram", "DROP INDEX song_rating_index", "DROP INDEX song_server_time_index",
              "PRAGMA user_version = 27"})
            raw.exec(QString::fromUtf8(statement));
    }

    test::awaitTask(database.open(path));
    EXPECT_EQ(test::awaitTask(database.userVersion()), LibrarySchema::kCurrentVersion);
    const auto firstPage = test::awaitTask(
        songs.querySongsPage({}, 1, 50, {SortType::addTimeDesc}, MusicServerType::subsonic));
    EXPECT_EQ(firstPage.items.size(), 50);
    EXPECT_FALSE(test::awaitTask(songs.isSearchIndexReady())) << "searches scan while the index is filled";
    EXPECT_TRUE(keywordPage(QStringLiteral("ht 11"), SortType::addTimeDesc, 2, 20) == before);

    // Writes while the index is being filled: a new song, a rewritten one
    // and a deleted one (both below and above the rows indexed so far).
    SongEntity added = titled(QStringLiteral("new"), QStringLiteral("Night 11 new"), 600);
    library[5].title = QStringLiteral("Night 11 again");
    computeRowSortKeys(library[5]);
    test::awaitTask(songs.saveSongsWithLocalState({added, library[5]}));
    test::awaitTask(songs.deleteSongRowsByKeys({library[11'000].rowId, library[1].rowId}));

    int rounds = 0;
    while (!test::awaitTask(songs.isSearchIndexReady()) && rounds++ < 100)
        test::drainEvents();
    ASSERT_TRUE(test::awaitTask(songs.isSearchIndexReady()));
    expectIndexMirrorsRows();
    const Found indexed = keywordPage(QStringLiteral("ht 11"), SortType::addTimeDesc, 1, 0);
    useIndex(false);
    EXPECT_TRUE(keywordPage(QStringLiteral("ht 11"), SortType::addTimeDesc, 1, 0) == indexed);
    useIndex(true);
    EXPECT_TRUE(indexed.ids.contains(QStringLiteral("new")));
}

namespace {

// A large save into an empty library builds the song table's plain indexes
// after its rows: the file it leaves must equal the one row-by-row saves
// leave, and a save that fails part way must leave every index in place.

class DeferredIndexesTest : public test::LibraryFixture {
protected:
    // Pages of several sorts and filters, each with its total.
    static QStringList listings(SongQueries& songs)
    {
        const ListFilters scope = {{FilterType::serverId, QStringLiteral("S1")},
                                   {FilterType::sectionId, QStringLiteral("default")}};
        const QList<ListFilters> filterSets = {
            scope,
            scope + ListFilters{{FilterType::stars, qint64(3)}},
            scope + ListFilters{{FilterType::favorite, true}},
            scope + ListFilters{{FilterType::keyword, QStringLiteral("晴")}},
            scope + ListFilters{{FilterType::keyword, QStringLiteral("night 9")}},
            scope + ListFilters{{FilterType::artist, QStringLiteral("ar-2")}},
        };
        QStringList lines;
        for (const ListFilters& filters : filterSets) {
            for (SortType sort : {SortType::addTimeDesc, SortType::nameAsc, SortType::artistAsc, SortType::albumDesc,
                                  SortType::starTimeDesc, SortType::ratingDesc, SortType::playCountAsc}) {
                for (qint64 page : {1, 7}) {
                    const auto result =
                        test::awaitTask(songs.querySongsPage(filters, page, 40, {sort}, MusicServerType::subsonic));
                    QStringList ids;
                    for (const SongEntity& entity : result.items)
                        ids << entity.id;
                    lines << QStringLiteral("%1 %2 total=%3: %4")
                                 .arg(int(sort))
                                 .arg(page)
                                 .arg(result.total.value_or(-1))
                                 .arg(ids.join(QLatin1Char(',')));
                }
            }
        }
        for (qint64 page : {1, 4})
            for (const SongEntity& entity :
                 test::awaitTask(songs.searchSongsByTitle(QStringLiteral("été"), QStringLiteral("S1"), std::nullopt, page, 30)))
                lines << entity.id;
        return lines;
    }

    // Everything the file holds: schema, rows, index entries' agreement.
    static QStringList contents(const QString& path)
    {
        test::RawSqlite raw(path);
        QStringList lines = raw.schema();
        lines << raw.lines(QStringLiteral("SELECT rowid, * FROM song ORDER BY rowid"))
              << raw.lines(QStringLiteral("SELECT * FROM local_song ORDER BY _id"))
              << raw.lines(QStringLiteral("SELECT * FROM song_char_count ORDER BY server_id, section_id, ch"))
              << raw.lines(QStringLiteral("SELECT count(*) FROM song_search_queue"))
              // A setting a large write changes for its duration must not stay behind.
              << raw.lines(QStringLiteral("SELECT * FROM song_search_config ORDER BY k"))
              << raw.lines(QStringLiteral("SELECT * FROM song_gram_config ORDER BY k"));
        EXPECT_EQ(raw.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        return lines;
    }

    SongQueries songs{database};
};

} // namespace

TEST_F(DeferredIndexesTest, ALargeSaveIntoAnEmptyLibraryLeavesWhatRowByRowSavesLeave)
{
    const QList<SongEntity> all = variedSongs(int(DeferredIndexes::kFromRows));
    const QStringList schemaBefore = test::RawSqlite(databasePath()).schema();

    // The same songs in batches too small to defer anything, into a second file.
    const QString otherPath = QDir(dirs.root()).filePath(QStringLiteral("batches.db"));
    LibraryDatabase other;
    test::awaitTask(other.open(otherPath));
    SongQueries batches(other);
    for (qsizetype from = 0; from < all.size(); from += 1000)
        test::awaitTask(batches.saveSongsWithLocalState(all.mid(from, 1000)));

    test::awaitTask(songs.saveSongsWithLocalState(all));
    settleDatabase();

    EXPECT_EQ(test::RawSqlite(databasePath()).schema(), schemaBefore) << "an index did not come back as it was";
    EXPECT_EQ(listings(songs), listings(batches));
    EXPECT_EQ(contents(databasePath()), contents(otherPath));
    test::awaitTask(database.run([](QSqlDatabase& db) { expectIndexesEqualRows(db); }));
}

TEST_F(DeferredIndexesTest, ASaveThatFailsPartWayLeavesEveryIndexAndNoRow)
{
    const QList<SongEntity> all = variedSongs(int(DeferredIndexes::kFromRows));
    const QStringList schemaBefore = test::RawSqlite(databasePath()).schema();
    // The writer stops between two rows, after its indexes were dropped.
    const QString cutAt = all[all.size() / 2].id;
    test::awaitTask(database.run([cutAt](QSqlDatabase& db) {
        execSql(db, QStringLiteral("CREATE TRIGGER cut BEFORE INSERT ON song WHEN new.item_id = '%1' "
                                   "BEGIN SELECT RAISE(ABORT, 'cut'); END")
                        .arg(cutAt));
    }));
    EXPECT_ANY_THROW(test::awaitTask(songs.saveSongsWithLocalState(all)));
    settleDatabase();

    {
        LibraryDatabase reopened;
        test::awaitTask(reopened.open(databasePath()));
        SongQueries again(reopened);
        EXPECT_EQ(test::awaitTask(again.countLocalSongs(QStringLiteral("S1"), QStringLiteral("default"))), 0);
    }
    EXPECT_EQ(test::RawSqlite(databasePath()).schema(), schemaBefore);

    // A later save works and reads as a scan would.
    test::awaitTask(database.run([](QSqlDatabase& db) { execSql(db, QStringLiteral("DROP TRIGGER cut")); }));
    test::awaitTask(songs.saveSongsWithLocalState(all));
    EXPECT_EQ(test::awaitTask(songs.countLocalSongs(QStringLiteral("S1"), QStringLiteral("default"))), all.size());
    EXPECT_EQ(test::RawSqlite(databasePath()).schema(), schemaBefore);
}

namespace {

// The settings both indexes keep in the file, one "table key=value" each.
QStringList indexSettings(QSqlDatabase& db)
{
    QStringList settings;
    for (const QString& table : {QStringLiteral("song_search_config"), QStringLiteral("song_gram_config")}) {
        SqlStatement rows(db, QStringLiteral("SELECT k || '=' || v FROM %1 ORDER BY k").arg(table));
        rows.exec();
        while (rows.next())
            settings << table + QLatin1Char(' ') + rows.query().value(0).toString();
    }
    return settings;
}

} // namespace

// A first sync of a large library builds the index in large steps, each
// gathering many rows' terms and merging the steps' segments its own way:
// the index must come out as one large write of the same rows makes it, and
// the settings as the file held them.
TEST_F(SongSearchIndexTest, ABuildInLargeStepsGivesWhatOneLargeWriteGivesAndKeepsTheFilesSettings)
{
    constexpr int kStepRows = 20000;
    test::awaitTask(songs.saveSongsWithLocalState(variedSongs(2 * kStepRows + 1500)));
    const QStringList settingsBefore = test::awaitTask(database.run([](QSqlDatabase& db) {
        // A setting of the file's own, which the steps change for their
        // duration only.
        execSql(db, QStringLiteral("INSERT INTO song_search(song_search, rank) VALUES ('automerge', 2)"));
        execSql(db, QStringLiteral("INSERT INTO song_gram(song_gram, rank) VALUES ('automerge', 2)"));
        execSql(db, QStringLiteral("CREATE VIRTUAL TABLE temp.search_entries USING fts5vocab(main, song_search, instance)"));
        execSql(db, QStringLiteral("CREATE VIRTUAL TABLE temp.gram_entries USING fts5vocab(main, song_gram, instance)"));
        execSql(db, QStringLiteral("CREATE TEMP TABLE search_written AS SELECT term, doc, col, offset FROM temp.search_entries"));
        execSql(db, QStringLiteral("CREATE TEMP TABLE gram_written AS SELECT term, doc FROM temp.gram_entries"));
        execSql(db, QStringLiteral("CREATE TEMP TABLE counts_written AS SELECT * FROM song_char_count"));
        const QStringList settings = indexSettings(db);
        // Started anew, as a first sync starts it.
        SqlTransaction transaction(db);
        execSql(db, QStringLiteral("INSERT INTO song_search(song_search) VALUES ('delete-all')"));
        execSql(db, QStringLiteral("INSERT INTO song_gram(song_gram) VALUES ('delete-all')"));
        execSql(db, QStringLiteral("DELETE FROM song_char_count"));
        execSql(db, QStringLiteral("UPDATE song_search_state SET built_through = 0"));
        transaction.commit();
        return settings;
    }));
    ASSERT_FALSE(test::awaitTask(songs.isSearchIndexReady()));

    test::awaitTask(database.buildSearchIndex(kStepRows));

    EXPECT_TRUE(test::awaitTask(songs.isSearchIndexReady()));
    test::awaitTask(database.run([&settingsBefore](QSqlDatabase& db) {
        auto differing = [&db](const QString& held, const QString& written) {
            return SqlStatement(db, QStringLiteral("SELECT (SELECT count(*) FROM (%1 EXCEPT %2)) + "
                                                   "(SELECT count(*) FROM (%2 EXCEPT %1))")
                                        .arg(held, written))
                .exec()
                .singleInt();
        };
        EXPECT_GT(SqlStatement(db, QStringLiteral("SELECT count(*) FROM search_written")).exec().singleInt(), 0);
        EXPECT_EQ(differing(QStringLiteral("SELECT term, doc, col, offset FROM temp.search_entries"),
                            QStringLiteral("SELECT * FROM search_written")),
                  0);
        EXPECT_EQ(differing(QStringLiteral("SELECT term, doc FROM temp.gram_entries"), QStringLiteral("SELECT * FROM gram_written")),
                  0);
        EXPECT_EQ(differing(QStringLiteral("SELECT * FROM song_char_count"), QStringLiteral("SELECT * FROM counts_written")), 0);
        // The indexes' own check: the trigram index against the song rows too.
        EXPECT_NO_THROW(execSql(db, QStringLiteral("INSERT INTO song_search(song_search) VALUES ('integrity-check')")));
        EXPECT_NO_THROW(execSql(db, QStringLiteral("INSERT INTO song_gram(song_gram) VALUES ('integrity-check')")));
        EXPECT_EQ(indexSettings(db), settingsBefore);
    }));
}

TEST_F(SongSearchIndexTest, KeywordPagesFollowWritesBetweenPages)
{
    // "gem" in every sixteenth song (walked through the sort index), "unique"
    // in every fiftieth (sorted), "plain" in the rest (its matches kept as
    // bits, with the gaps the writes leave); another server's songs hold all.
    auto songOf = [](int i, const QString& server) {
        const QString word = i % 50 == 0 ? QStringLiteral("Unique Gem") : i % 16 == 0 ? QStringLiteral("Rare Gem") : QStringLiteral("Plain");
        SongEntity entity = titled(QStringLiteral("%1-%2").arg(server).arg(i), QStringLiteral("%1 %2").arg(word).arg(i), i / 5);
        entity.serverId = server;
        return withLocalState(entity);
    };
    QList<SongEntity> library;
    for (int i = 0; i < 200; ++i)
        library << songOf(i, QStringLiteral("S1"));
    for (int i = 0; i < 40; ++i)
        library << songOf(i, QStringLiteral("S2"));
    test::awaitTask(songs.saveSongsWithLocalState(library));

    struct Change {
        const char* name;
        std::function<void()> run;
    };
    const Change changes[] = {
        {"a newest match added", [&] { test::awaitTask(songs.saveSongsWithLocalState({titled("new", QStringLiteral("Unique Gem new"), 900)})); }},
        {"a match of the first page removed", [&] { test::awaitTask(songs.deleteSongRowsByKeys({library[192].rowId})); }},
        {"a match renamed away",
         [&] {
             SongEntity renamed = library[176];
             renamed.title = QStringLiteral("Plain renamed");
             computeRowSortKeys(renamed);
             test::awaitTask(songs.updateSongRow(renamed));
         }},
        {"a song renamed into the matches",
         [&] {
             SongEntity renamed = library[199];
             renamed.title = QStringLiteral("Unique Gem renamed");
             computeRowSortKeys(renamed);
             test::awaitTask(songs.updateSongRow(renamed));
         }},
        {"a match removed by another connection",
         [&] { test::RawSqlite(databasePath()).exec(QStringLiteral("DELETE FROM song WHERE item_id = 'S1-160'")); }},
    };
    for (const Change& change : changes) {
        for (const char* keyword : {"gem", "unique", "plain"}) {
            for (SortType sort : {SortType::addTimeDesc, SortType::nameAsc}) {
                SCOPED_TRACE(std::string(change.name) + ", " + keyword + " sorted " + std::to_string(int(sort)));
                auto pages = [&] {
                    std::vector<Found> found;
                    for (qint64 page = 1; page <= 6; ++page)
                        found.push_back(keywordPage(QString::fromUtf8(keyword), sort, page, 2));
                    return found;
                };
                pages();
            }
        }
        change.run();
        for (const char* keyword : {"gem", "unique", "plain"}) {
            for (SortType sort : {SortType::addTimeDesc, SortType::nameAsc}) {
                SCOPED_TRACE(std::string(change.name) + ", " + keyword + " sorted " + std::to_string(int(sort)));
                auto pages = [&] {
                    std::vector<Found> found;
                    for (qint64 page = 1; page <= 6; ++page)
                        found.push_back(keywordPage(QString::fromUtf8(keyword), sort, page, 2));
                    return found;
                };
                const auto [indexed, scanned] = indexedAndScanned(pages);
                EXPECT_TRUE(indexed == scanned);
            }
        }
    }
}

// A search that has notes to take in while another connection (the index
// builder, another process) holds the write lock waits for that writer, as
// every writer of the library does, instead of failing.
TEST_F(SongSearchIndexTest, ASearchTakingInNotesWaitsForAnotherConnectionsWrite)
{
    const QList<SongEntity> library{withLocalState(titled("a", QStringLiteral("Alpha"), 1)),
                                    withLocalState(titled("b", QStringLiteral("Beta"), 2))};
    test::awaitTask(songs.saveSongsWithLocalState(library));
    // A rename outside the batch writes leaves a note for the next search.
    SongEntity renamed = library[1];
    renamed.title = QStringLiteral("Gamma");
    computeRowSortKeys(renamed);
    test::awaitTask(songs.updateSongRow(renamed));
    ASSERT_GT(test::RawSqlite(databasePath()).scalar(QStringLiteral("SELECT count(*) FROM song_search_queue")).toInt(), 0);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(databasePath().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                              nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The other writer commits when the search's connection first waits for
    // it: no clock involved. SQLite asks the busy handler only of a
    // connection that has not begun reading yet.
    struct Writer {
        sqlite3* connection;
        int waits = 0;
    } writer{other};
    auto commitOnWait = [](void* data, int) {
        auto* held = static_cast<Writer*>(data);
        ++held->waits;
        return sqlite3_exec(held->connection, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 1 : 0;
    };
    test::awaitTask(database.run([&writer, commitOnWait](QSqlDatabase& db) {
        sqlite3_busy_handler(sqliteConnection(db), commitOnWait, &writer);
    }));
    const auto restore = qScopeGuard([&] {
        // A new open gives the connection back its own way of waiting.
        std::destroy_at(&database);
        std::construct_at(&database);
        test::awaitTask(database.open(databasePath()));
        sqlite3_close(other);
    });

    Found found;
    EXPECT_NO_THROW(found = keywordPage(QStringLiteral("gamma"), SortType::addTimeDesc, 1, 10));
    EXPECT_EQ(found.ids, QStringList{QStringLiteral("b")});
    EXPECT_EQ(found.total, 1);
    EXPECT_EQ(writer.waits, 1);
    expectIndexMirrorsRows();
}

TEST_F(SongSearchIndexTest, AVersionThirtyOneFileGainsTheServerTimeIndexAndKeepsItsTitleSearches)
{
    // Two sections of S1 and another server, "mix" in half the titles.
    QList<SongEntity> library;
    for (int i = 0; i < 300; ++i) {
        SongEntity entity = titled(QStringLiteral("s%1").arg(i), QStringLiteral("%1 %2").arg(QString::fromLatin1(i % 2 ? "Mix" : "Song")).arg(i), i / 3);
        entity.sectionId = i % 3 ? QStringLiteral("default") : QStringLiteral("other");
        entity.serverId = i % 7 ? QStringLiteral("S1") : QStringLiteral("S0");
        library << withLocalState(entity);
    }
    test::awaitTask(songs.saveSongsWithLocalState(library));
    auto pages = [&](const char* keyword) {
        std::vector<QStringList> found;
        for (qint64 page : {1, 2, 7, 30})
            found.push_back(titleSearch(QString::fromUtf8(keyword), page, 5));
        return found;
    };
    const char* const keywords[] = {"m", "mi", "mix", "mix 1", "song 29", "absent"};
    std::vector<std::vector<QStringList>> before;
    for (const char* keyword : keywords)
        before.push_back(pages(keyword));
    settleDatabase();
    const QString path = databasePath();
    std::destroy_at(&database);
    std::construct_at(&database);
    // Queries made for the closed database refuse to run: make them anew.
    songs = SongQueries{database};
    {
        test::RawSqlite raw(path);
        raw.exec(QStringLiteral("DROP INDEX song_server_time_index"));
        raw.exec(QStringLiteral("PRAGMA user_version = 31"));
    }

    test::awaitTask(database.open(path));
    EXPECT_EQ(test::awaitTask(database.userVersion()), LibrarySchema::kCurrentVersion);
    // Built after the open.
    test::awaitTask(database.buildMissingIndexes());
    EXPECT_TRUE(test::RawSqlite(path).indexes().contains(QStringLiteral("song_server_time_index")));
    ASSERT_TRUE(test::awaitTask(songs.isSearchIndexReady()));
    for (size_t at = 0; at < std::size(keywords); ++at) {
        SCOPED_TRACE(keywords[at]);
        const auto [indexed, scanned] = indexedAndScanned([&] { return pages(keywords[at]); });
        EXPECT_EQ(indexed, scanned);
        EXPECT_EQ(indexed, before[at]);
        EXPECT_EQ(indexed.front().isEmpty(), at + 1 == std::size(keywords));
    }
}

TEST_F(SongSearchIndexTest, AVersionThirtyThreeFileGetsItsIndexesAnewWithoutColumnSizes)
{
    const auto sizeTables = [](const QString& path) {
        QStringList found;
        for (const QString& table : test::RawSqlite(path).tables()) {
            if (table.endsWith(QStringLiteral("_docsize")))
                found << table;
        }
        return found;
    };
    QList<SongEntity> library;
    for (int i = 0; i < 400; ++i) {
        SongEntity entity = titled(QStringLiteral("s%1").arg(i),
                                   QStringLiteral("%1 %2").arg(QString::fromUtf8(i % 3 ? "Été" : "Night")).arg(i), i / 4,
                                   QStringLiteral("Zoë %1").arg(i % 9));
        entity.sectionId = i % 5 ? QStringLiteral("default") : QStringLiteral("other");
        library << withLocalState(entity);
    }
    test::awaitTask(songs.saveSongsWithLocalState(library));
    const char* const keywords[] = {"é", "ni", "été 1", "zoë 4", "absent"};
    std::vector<Found> before;
    for (const char* keyword : keywords)
        before.push_back(keywordPage(QString::fromUtf8(keyword), SortType::nameAsc, 2, 30));
    settleDatabase();
    const QString path = databasePath();
    EXPECT_EQ(sizeTables(path), QStringList()) << "a new file keeps no column sizes";
    std::destroy_at(&database);
    std::construct_at(&database);
    // Queries made for the closed database refuse to run: make them anew.
    songs = SongQueries{database};
    {
        // Both indexes as version 33 made and filled them.
        test::RawSqlite raw(path);
        SongSearchIndex::prepareConnection(raw.db());
        for (const char* statement :
             {"DROP TABLE song_search", "DROP TABLE song_gram",
              "CREATE VIRTUAL TABLE song_search USING fts5(title_fold, album_fold, artist_fold, album_artist_fold, "
              "content='song', tokenize='trigram case_sensitive 1')",
              "CREATE VIRTUAL TABLE song_gram USING fts5(grams, content='', detail=none, tokenize='ascii')",
              "INSERT INTO song_search(song_search) VALUES ('rebuild')",
              "INSERT INTO song_gram(rowid, grams) "
              "SELECT rowid, song_grams(title_fold, album_fold, artist_fold, album_artist_fold) FROM song",
              "PRAGMA user_version = 33"})
            raw.exec(QString::fromUtf8(statement));
        ASSERT_EQ(sizeTables(path).size(), 2);
    }

    test::awaitTask(database.open(path));
    EXPECT_EQ(test::awaitTask(database.userVersion()), LibrarySchema::kCurrentVersion);
    EXPECT_EQ(sizeTables(path), QStringList());
    int rounds = 0;
    while (!test::awaitTask(songs.isSearchIndexReady()) && rounds++ < 100)
        test::drainEvents();
    ASSERT_TRUE(test::awaitTask(songs.isSearchIndexReady()));
    expectIndexMirrorsRows();
    for (size_t at = 0; at < std::size(keywords); ++at) {
        SCOPED_TRACE(keywords[at]);
        const auto [indexed, scanned] =
            indexedAndScanned([&] { return keywordPage(QString::fromUtf8(keywords[at]), SortType::nameAsc, 2, 30); });
        EXPECT_TRUE(indexed == scanned);
        EXPECT_TRUE(indexed == before[at]);
        EXPECT_EQ(indexed.ids.isEmpty(), at + 1 == std::size(keywords));
    }
}

TEST_F(SongSearchIndexTest, WalkedPagesKeepEqualValuesInRowOrder)
{
    // Five creation days for the whole section, ratings running against the
    // row order (the time index holds ties by rating), one title for most
    // "Mix" songs, few songs starred: long runs of equal values in every
    // sort. "rare" is in one song of nine, which the pages find by walking
    // the sort's index rather than by sorting or walking the songs.
    QList<SongEntity> library;
    for (int i = 0; i < 300; ++i) {
        const QString title = i % 9 == 0 ? QStringLiteral("Rare Mix %1").arg(i) : i % 3 ? QStringLiteral("Song %1").arg(i) : QStringLiteral("Mix");
        SongEntity entity = titled(QStringLiteral("s%1").arg(i), title, i % 5);
        entity.rating = (300 - i) % 6;
        if (i % 11 == 0)
            entity.starred = QDateTime(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC);
        library << withLocalState(entity);
    }
    test::awaitTask(songs.saveSongsWithLocalState(library));

    const char* const keywords[] = {"rare", "rare mix", "mix", "ix", "so", "x"};
    const auto compare = [&](const std::string& when) {
        for (const char* keyword : keywords) {
            for (SortType sort : {SortType::addTimeDesc, SortType::addTimeAsc, SortType::nameAsc, SortType::starTimeDesc}) {
                SCOPED_TRACE(when + ", " + keyword + " sorted " + std::to_string(int(sort)));
                const auto [indexed, scanned] = indexedAndScanned([&] {
                    std::vector<Found> pages;
                    for (qint64 page = 1; page <= 6; ++page)
                        pages.push_back(keywordPage(QString::fromUtf8(keyword), sort, page, 7));
                    return pages;
                });
                EXPECT_TRUE(indexed == scanned);
                EXPECT_FALSE(indexed.front().ids.isEmpty());
            }
            for (const std::optional<QString>& section : {std::optional<QString>(), std::optional<QString>(QStringLiteral("default"))}) {
                SCOPED_TRACE(when + ", " + keyword + " title search");
                const auto [indexed, scanned] = indexedAndScanned([&] {
                    std::vector<QStringList> pages;
                    for (qint64 page = 1; page <= 6; ++page)
                        pages.push_back(titleSearch(QString::fromUtf8(keyword), page, 7, section));
                    return pages;
                });
                EXPECT_EQ(indexed, scanned);
                EXPECT_FALSE(indexed.front().isEmpty());
            }
        }
    };
    compare("as saved");
    // An empty time and no time are different values, both beside the
    // section's oldest songs.
    test::RawSqlite(databasePath())
        .exec(QStringLiteral("UPDATE song SET create_time = CASE WHEN rowid % 2 = 0 THEN '' ELSE NULL END "
                             "WHERE rowid % 7 = 0"));
    compare("with empty and missing times");
}
