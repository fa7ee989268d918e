/*
 * Checks how a song list's source key picks its remembered play mode and sort order, and how a
 * changed choice is saved, shown on the page and logged. The source tests fill a section in
 * memory, call the free functions on it and read the outcome back from the record, the stored
 * JSON, a fake page and the log. The SortType tests need no store: they compare the SQL order
 * text, the server criterion and the in-memory comparison of the orders.
 */
#include "core/settings/ListSourceSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/SortTypeSettings.h"
#include "model/lists/SortTypeRules.h"
#include "model/records/Song.h"

#include "SettingsFixture.h"

#include <algorithm>

using namespace vantelo;

namespace {

// Records what the setters tell the page, so that a test can also see a call that must not happen:
// `shown` stays empty until a mode is shown, and `reloads` counts from 0.
class FakePage : public ListSourcePage {
public:
    FakePage(QString key, QString tag) : key(std::move(key)), tag(std::move(tag)) {}
    QString sourceKey() const override { return key; }
    QString playSourceTag() const override { return tag; }
    void showPlayMode(PlayMode mode) override { shown = mode; }
    void reloadFromFirstPage() override { ++reloads; }

    QString key, tag;
    std::optional<PlayMode> shown;
    int reloads = 0;
};

class ListSourceSettingsTest : public test::SettingsFixture {
protected:
    ListSourceSettingsTest()
    {
        // The fixture leaves the sections empty, so both get their never-saved values before a
        // test body calls get() on them.
        sections.playMode.set(PlayModeSettings{});
        sections.sortType.set(SortTypeSettings{});
    }
};

} // namespace

TEST_F(ListSourceSettingsTest, EachSourceReadsItsOwnEntries)
{
    PlayModeSettings& modes = sections.playMode.get();
    // Neighbouring entries get different modes and none gets the default `all`, so a key that
    // leads to the wrong neighbour or to no entry shows up below.
    modes.allSong = PlayMode::shuffle;
    modes.localSong = PlayMode::one;
    modes.starredSong = PlayMode::shuffle;
    modes.suggestSong = PlayMode::one;
    modes.albumSong = PlayMode::shuffle;
    modes.playlistSong = PlayMode::one;
    modes.folderSong = PlayMode::shuffle;
    modes.artistSong = PlayMode::one;
    struct Case {
        const char* source;
        PlayMode mode;
        // Empty for a source without a sort entry. The others expect the never-saved orders, such
        // as trackAsc (index 20) for "album".
        std::optional<SortType> sort;
    };
    const Case cases[] = {
        {"all_music", PlayMode::shuffle, SortType::addTimeDesc},
        {"local_music", PlayMode::one, SortType::addTimeDesc},
        {"starred_music", PlayMode::shuffle, SortType::starTimeDesc},
        {"suggest", PlayMode::one, std::nullopt},
        {"album", PlayMode::shuffle, SortType::trackAsc},
        {"song_list", PlayMode::one, SortType::idAsc},
        {"folder", PlayMode::shuffle, SortType::nameAsc},
        {"artist_song", PlayMode::all, std::nullopt}, // whatever "artistSong" holds
        {"genre", PlayMode::all, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(playModeForSource(sections.playMode, QString::fromLatin1(c.source)), c.mode) << c.source;
        EXPECT_EQ(sortTypeForSource(sections.sortType, QString::fromLatin1(c.source)), c.sort) << c.source;
    }
}

TEST_F(ListSourceSettingsTest, SettingThePlayMode)
{
    // Key and tag differ on purpose: the key chooses the entry, while the tag only has to be
    // non-empty for the change to go through.
    FakePage suggest(QStringLiteral("suggest"), QStringLiteral("suggest=2024-03-09"));
    setPlayModeForSource(sections.playMode, suggest, PlayMode::one);
    EXPECT_EQ(sections.playMode.get().suggestSong, PlayMode::one);
    // The mode is stored as its index: all is 0, shuffle 1 and one 2.
    EXPECT_EQ(storedJson("play_mode_settings")["suggestSong"], 2);
    EXPECT_EQ(suggest.shown, PlayMode::one);

    // A source without an entry still saves and shows the mode.
    FakePage artist(QStringLiteral("artist_song"), QStringLiteral("artist_song=7"));
    // Removes the text saved by the call above, so that finding the section again proves that the
    // next call saved it too.
    store().remove(QStringLiteral("play_mode_settings"));
    setPlayModeForSource(sections.playMode, artist, PlayMode::shuffle);
    // What is saved is the whole record, still with suggestSong at 2 from the first call; the
    // shuffle just chosen is kept in no entry.
    EXPECT_EQ(storedJson("play_mode_settings"), sections.playMode.get().toJson());
    EXPECT_EQ(artist.shown, PlayMode::shuffle);
    EXPECT_EQ(sections.playMode.get().artistSong, PlayMode::all);

    // An empty play-source tag: logged, nothing else.
    store().remove(QStringLiteral("play_mode_settings"));
    FakePage untagged(QStringLiteral("all_music"), QString());
    setPlayModeForSource(sections.playMode, untagged, PlayMode::shuffle);
    EXPECT_EQ(sections.playMode.get().allSong, PlayMode::all);
    EXPECT_FALSE(untagged.shown);
    EXPECT_FALSE(store().contains(QStringLiteral("play_mode_settings")));

    // Three lines for three calls, since the line is logged even when the empty tag stops
    // everything else.
    EXPECT_EQ(logMessagesContaining(QStringLiteral("播放模式切换至：")),
              (QStringList{QStringLiteral("播放模式切换至：PlayMode.one"), QStringLiteral("播放模式切换至：PlayMode.shuffle"),
                           QStringLiteral("播放模式切换至：PlayMode.shuffle")}));
}

TEST_F(ListSourceSettingsTest, SettingTheSortType)
{
    FakePage album(QStringLiteral("album"), QStringLiteral("album=1"));
    setSortTypeForSource(sections.sortType, album, SortType::trackDesc);
    EXPECT_EQ(sections.sortType.get().albumSongSortType, SortType::trackDesc);
    // trackDesc is the last of the 22 orders, so its index is 21.
    EXPECT_EQ(storedJson("sort_type_settings")["albumSongSortType"], 21);
    EXPECT_EQ(album.reloads, 1);

    // "suggest" has no sort entry: nothing stored, but saved and reloaded from page 1.
    store().remove(QStringLiteral("sort_type_settings"));
    // A copy, because a reference would follow any change made by the call. It already holds
    // trackDesc from the album step.
    const SortTypeSettings before = sections.sortType.get();
    FakePage suggest(QStringLiteral("suggest"), QStringLiteral("suggest=x"));
    setSortTypeForSource(sections.sortType, suggest, SortType::random);
    EXPECT_EQ(sections.sortType.get(), before);
    EXPECT_EQ(storedJson("sort_type_settings"), before.toJson());
    EXPECT_EQ(suggest.reloads, 1);
}

TEST(SortType, OrderClausesAndServerCriteria)
{
    // The loop at the end casts 0 to 21 to orders, so a new order has to raise this count and that
    // bound together.
    EXPECT_EQ(enumCount<SortType>(), 22);
    struct Case {
        SortType type;
        // Pinned because the settings store an order as this number; an order inserted in the
        // middle would give saved files another meaning.
        int index;
        const char* clause;
        // The criterion and its direction are separate: trackAsc and trackDesc share
        // Sort::trackNumber and differ only in the flag.
        SortCriterion server;
    };
    const Case cases[] = {
        {SortType::addTimeAsc, 0, "create_time ASC", {Sort::recentAdd, false}},
        {SortType::artistAsc, 4, "artist_alpha, album_alpha ASC", {Sort::artist, false}},
        {SortType::artistDesc, 5, "artist_alpha DESC, album_alpha DESC", {Sort::artist, true}},
        {SortType::random, 6, "random()", {Sort::random, false}},
        {SortType::publishTimeDesc, 12, "year DESC", {Sort::productionYear, true}},
        {SortType::playCountDesc, 16, "play_count DESC", {Sort::oftenPlay, true}},
        {SortType::ratingDesc, 17, "rating DESC", {Sort::rating, true}},
        {SortType::idAsc, 18, "_id ASC", {Sort::id, false}},
        {SortType::trackAsc, 20, "disc_number, track, album_alpha ASC", {Sort::trackNumber, false}},
        {SortType::trackDesc, 21, "disc_number DESC, track DESC, album_alpha DESC", {Sort::trackNumber, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(int(c.type), c.index);
        EXPECT_EQ(songOrderClause(c.type), QString::fromLatin1(c.clause)) << c.index;
        EXPECT_EQ(serverSortOf(c.type), c.server) << c.index;
    }
    // Every order has a clause and a criterion; ascending and descending pairs differ only in direction.
    for (int i = 0; i < 22; ++i) {
        const auto type = SortType(i);
        EXPECT_FALSE(songOrderClause(type).isEmpty());
        const SortCriterion criterion = serverSortOf(type);
        // artistDesc must give true, while artistAsc and random, whose names don't end in "Desc",
        // must give false.
        EXPECT_EQ(criterion.descending, enumName(type).endsWith(QLatin1String("Desc"))) << i;
    }
}

TEST(SortType, SongsSortedInMemory)
{
    // The title doubles as the id, so joining the ids of a sorted list spells out its order.
    const auto song = [](const char* title, QStringList artists, const char* album, std::optional<QDateTime> added) {
        Song s;
        s.id = QString::fromLatin1(title);
        s.title = QString::fromLatin1(title);
        s.artists = std::move(artists);
        s.album = QString::fromLatin1(album);
        s.createTime = std::move(added);
        return s;
    };
    const QDateTime day(QDate(2020, 1, 1), QTime(0, 0));
    const QList<Song> songs{
        song("b", {QStringLiteral("Zed")}, "Beta", day.addDays(2)),
        song("a", {QStringLiteral("Amy"), QStringLiteral("Zed")}, "alpha", day),
        song("B", {QStringLiteral("Amy")}, "Alpha", std::nullopt), // no added time: counts as now
        song("c", {QStringLiteral("amy")}, "gamma", day.addDays(1)),
    };
    // Sorts a copy, so each order starts from the same list b, a, B, c; the stable sort leaves
    // songs that compare equal in that sequence.
    const auto order = [&](SortType type) {
        QList<Song> sorted = songs;
        std::stable_sort(sorted.begin(), sorted.end(), compareSongsBySortType(type));
        QString ids;
        for (const Song& s : sorted)
            ids += s.id;
        return ids;
    };
    // "a" was added on the first day, "c" a day later and "b" two days later; "B" counts as now
    // and comes last.
    EXPECT_EQ(order(SortType::addTimeAsc), QStringLiteral("acbB"));
    EXPECT_EQ(order(SortType::addTimeDesc), QStringLiteral("Bbca"));
    EXPECT_EQ(order(SortType::nameAsc), QStringLiteral("Babc")); // code units: "B" before "a"
    EXPECT_EQ(order(SortType::nameDesc), QStringLiteral("cbaB"));
    EXPECT_EQ(order(SortType::artistAsc), QStringLiteral("Babc")); // "Amy" < "Amy/Zed" < "Zed" < "amy"
    EXPECT_EQ(order(SortType::artistDesc), QStringLiteral("cbaB"));
    // The replacement makes this "Bbac": by code units "Alpha" < "Beta" < "alpha" < "gamma", so
    // the capitalised albums come first.
    EXPECT_EQ(order(SortType::albumAsc), QStringLiteral("BbAc").replace(QLatin1Char('A'), QLatin1Char('a')));
    EXPECT_EQ(order(SortType::ratingDesc), QStringLiteral("Bbca")); // newest added first
}
