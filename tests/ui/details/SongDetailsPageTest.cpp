/*
 * Tests the song details screen at three levels: the function that turns a song into grouped rows,
 * the model that loads a song and acts on those rows, and the QML page drawn from the model. The
 * row tests call the function directly, without a server or a database. The others share a fixture
 * that stores one song and puts its route on the router's stack; the model stays idle until it is
 * given both services and a song id, so stored songs, cached files and server delays are arranged
 * before that. Outcomes are read from the rows, the router, the toasts, the clipboard and the
 * database.
 */
#include "core/settings/CustomApiConfig.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/TransformSettings.h"
#include "core/shell/SharedUiState.h"
#include "core/shell/TvMode.h"
#include "core/storage/CachePaths.h"
#include "core/storage/SafeFileName.h"
#include "core/text/ToastCenter.h"
#include "library/lyrics/LyricsPageServices.h"
#include "model/events/AppEvents.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/lyrics/translation/LyricsTranslators.h"
#include "playback/player/PlayerController.h"
#include "server/covers/CoverFileCache.h"
#include "server/http/NativeHttpClientHolder.h"
#include "store/db/SongQueries.h"
#include "ui/details/SongDetailRows.h"
#include "ui/details/SongDetailsModel.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/covers/CoverServices.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "MemoryClipboard.h"
#include "QmlScreen.h"
#include "RecordingLinkOpener.h"
#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/ui/support/TestSettings.h"

#include <QDir>
#include <QFile>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace vantelo {
namespace {

using namespace std::chrono_literals;

// The value of each row of `groups`, by row key.
QMap<QString, QString> valuesOf(const QList<SongDetailGroup>& groups)
{
    // Rows of all groups land in one map, so the grouping and the order of the rows are lost, and
    // a key used twice would keep its last value. Tests that care about the split look at the
    // groups themselves.
    QMap<QString, QString> values;
    for (const SongDetailGroup& group : groups)
        for (const SongDetailRow& row : group.rows)
            values.insert(row.key, row.value);
    return values;
}

// Keeps the order of the groups, so comparing the result checks their sequence as well as their
// presence.
QStringList groupKeys(const QList<SongDetailGroup>& groups)
{
    QStringList keys;
    for (const SongDetailGroup& group : groups)
        keys << group.key;
    return keys;
}

// The first row with that key, as a copy. An empty optional tells a row that is left out from one
// whose value is blank; callers that go straight to a field rely on the row being there.
std::optional<SongDetailRow> rowOf(const QList<SongDetailGroup>& groups, const QString& key)
{
    for (const SongDetailGroup& group : groups)
        for (const SongDetailRow& row : group.rows)
            if (row.key == key)
                return row;
    return std::nullopt;
}

// The values are picked to make the formatting visible: 1500000 bytes, 187 seconds, two artists.
// Year, path, album artists and last played time stay unset so that their placeholders or
// fallbacks appear.
SongEntity sampleSong()
{
    SongEntity song;
    song.rowId = QStringLiteral("subsonic_S1_s1");
    song.id = QStringLiteral("s1");
    song.title = QStringLiteral("<b>Song</b>");
    song.album = QStringLiteral("First");
    song.albumId = QStringLiteral("al1");
    song.artists = {QStringLiteral("A"), QStringLiteral("B")};
    song.artistIds = {QStringLiteral("ar1"), QStringLiteral("ar2")};
    song.size = 1500000;
    song.suffix = QStringLiteral("flac");
    song.duration = 187;
    song.bitRate = 320;
    song.playCount = 4;
    song.createTime = QDateTime(QDate(2024, 3, 9), QTime(8, 5, 1));
    // One gain has a fraction and the other does not, which shows that whole numbers are printed
    // without padding: "-6.5 db" but "1 db".
    song.albumGain = -6.5;
    song.albumPeak = 0.98765;
    song.trackGain = 1;
    song.trackPeak = 0.5;
    return song;
}

TEST(SongDetailRows, ALoadedSongShowsEveryStoredDetail)
{
    SongEntity song = sampleSong();
    // The second value is the one expected in the downloadLocation row. The saved lyrics are left
    // empty, hence "No Data" for the lyrics.
    song.localSong = LocalSong{song.rowId, QStringLiteral("A/First/Song.flac"), {}, {}, {}, {}, {}};
    const QList<SongDetailGroup> groups = songDetailGroups(song, QStringLiteral("/cache/s1.mp3"), MusicServerType::subsonic);
    EXPECT_EQ(groupKeys(groups), (QStringList{"basic", "extended"}));
    const QMap<QString, QString> values = valuesOf(groups);
    // The whole map is compared, so a surplus row fails just as a missing one does. Sizes use
    // decimal units, 1500000 / 1000000 = 1.50 MB, and 187 seconds are 3 * 60 + 7, shown as 03:07.
    const QMap<QString, QString> expected{
        {"title", "<b>Song</b>"},
        {"album", "First"},
        {"albumArtist", "A/B"}, // no album artists: the artists
        {"artist", "A/B"},
        {"lyrics", "No Data"},
        {"year", "Unknown"},
        {"discNumber", "No Data"},
        {"trackNumber", "No Data"},
        {"downloadLocation", "A/First/Song.flac"},
        {"cachedLocation", "/cache/s1.mp3"},
        {"filePath", "Unknown"},
        {"fileSize", "1.50 MB"},
        {"fileFormat", "flac"},
        {"duration", "03:07"},
        {"bitRate", "320 kbps"},
        {"playCount", "4"},
        {"lastPlayedTime", "Unknown"},
        {"creationTime", "2024-03-09 08:05:01"},
    };
    EXPECT_EQ(values, expected);
    // The map above has dropped the grouping, so the split is checked here: eight rows in the
    // first group, which leaves the other ten keys to the second.
    EXPECT_EQ(groups[0].rows.size(), 8);
    for (const char* key : {"title", "album", "albumArtist", "artist"})
        EXPECT_TRUE(rowOf(groups, QString::fromLatin1(key))->actionable) << key;
    // Lyrics belong in this list only while none are saved; the second half of the test saves some
    // and expects the row to become actionable.
    for (const char* key : {"lyrics", "year", "fileSize", "downloadLocation"})
        EXPECT_FALSE(rowOf(groups, QString::fromLatin1(key))->actionable) << key;
    EXPECT_TRUE(rowOf(groups, QStringLiteral("filePath"))->selectable);

    // Each change switches one rule: album artists replace the fallback to the artists, a blank id
    // takes the action from the artist row, a known year replaces "Unknown", and saved lyrics turn
    // their row into a link.
    song.albumArtists = {QStringLiteral("V.A.")};
    song.artistIds = {QStringLiteral(" ")};
    song.year = 2001;
    song.localSong->savedLyrics = QStringLiteral("[00:01.00]la");
    const QList<SongDetailGroup> other = songDetailGroups(song, std::nullopt, MusicServerType::subsonic);
    EXPECT_EQ(valuesOf(other).value("albumArtist"), "V.A.");
    EXPECT_EQ(valuesOf(other).value("year"), "2001");
    EXPECT_EQ(valuesOf(other).value("lyrics"), "View Lyrics");
    EXPECT_TRUE(rowOf(other, QStringLiteral("lyrics"))->actionable);
    EXPECT_FALSE(rowOf(other, QStringLiteral("artist"))->actionable) << "blank artist ids";
    EXPECT_TRUE(rowOf(other, QStringLiteral("albumArtist"))->actionable);
    // Without a cached path the row is left out altogether instead of showing a placeholder.
    EXPECT_FALSE(rowOf(other, QStringLiteral("cachedLocation")).has_value());
}

TEST(SongDetailRows, BeforeLoadingPlaceholdersAndNoActions)
{
    // No song, no cached path and no server kind, as before a load. Both basic groups are there
    // already, with zero values run through the usual formatting, and no row can be pressed yet.
    const QList<SongDetailGroup> groups = songDetailGroups(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(groupKeys(groups), (QStringList{"basic", "extended"}));
    const QMap<QString, QString> values = valuesOf(groups);
    EXPECT_EQ(values.value("title"), QString());
    EXPECT_EQ(values.value("fileSize"), "0 B");
    EXPECT_EQ(values.value("duration"), "00:00");
    EXPECT_EQ(values.value("bitRate"), "0 kbps");
    EXPECT_EQ(values.value("lyrics"), "No Data");
    EXPECT_FALSE(values.contains("downloadLocation"));
    for (const SongDetailGroup& group : groups)
        for (const SongDetailRow& row : group.rows)
            EXPECT_FALSE(row.actionable) << row.key.toStdString();
}

TEST(SongDetailRows, ReplayGainOnlyOnTheKindsThatReportIt)
{
    // One song goes through six server kinds. It carries gain values each time, so whether the
    // group appears depends on the kind alone and not on missing data.
    const struct {
        MusicServerType kind;
        bool shown;
    } cases[] = {{MusicServerType::subsonic, false}, {MusicServerType::jellyfin, false},
                 {MusicServerType::emby, false},     {MusicServerType::navidrome, true},
                 {MusicServerType::audioStation, true}, {MusicServerType::plex, true}};
    for (const auto& c : cases) {
        const QList<SongDetailGroup> groups = songDetailGroups(sampleSong(), std::nullopt, c.kind);
        EXPECT_EQ(groupKeys(groups).contains("replayGain"), c.shown) << int(c.kind);
        // The checks below read the last group, which is the gain group only where it is shown.
        if (!c.shown)
            continue;
        EXPECT_EQ(groups.last().key, "replayGain");
        const QMap<QString, QString> values = valuesOf({groups.last()});
        EXPECT_EQ(values, (QMap<QString, QString>{{"albumGain", "-6.5 db"},
                                                  {"albumPeak", "0.98765"},
                                                  {"trackGain", "1 db"},
                                                  {"trackPeak", "0.5"}}));
    }
}

// The page's model over the library file and the Subsonic fake, with a
// router, a clipboard and a link opener of the test's own.
class SongDetailsTest : public test::LibraryOpsFixture {
protected:
    // Static because the constructor calls it to build the base class argument, before there is a
    // fixture object whose members could be used. The lyrics are put on the server's song only, so
    // that a lookup has something to find.
    static test::FakeSubsonicLibrary library()
    {
        test::FakeSubsonicLibrary songs = oneSongLibrary();
        songs.songs.last().lyrics = QStringLiteral("[00:01.00]found");
        return songs;
    }
    SongDetailsTest() : LibraryOpsFixture(library()) {}

    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        settings.sections.customApi.set(CustomApiConfig{});
        settings.sections.transform.set(TransformSettings{});
        song = storedSong(QStringLiteral("s1"), QStringLiteral("Song"));
        song.artists = {QStringLiteral("Band")};
        song.suffix = QStringLiteral("flac");
        song.path = QStringLiteral("/volume1/music/Band/Song.flac");
        store({song});
        // Pushed before wire(), which takes the page key from the top of the stack.
        ASSERT_TRUE(router.push(QStringLiteral("/song_info?id=s1")));
        wire(model);
    }
    // Gives a model all it needs except the services and the song id. Call it while the page's own
    // route is on top: the key read here is how the model later finds its page again, even under
    // another one.
    void wire(SongDetailsModel& page)
    {
        page.setRouter(&router);
        page.setCovers(&coverServices);
        page.setUiState(&sharedUiState);
        page.setPageKey(router.stack().back().pageKey);
    }
    // Starts the load, so wire() has to come first: a song that turns out to be missing needs the
    // router and the page key to close its page.
    void open(SongDetailsModel& page, const QString& id = QStringLiteral("s1"))
    {
        page.setServices(&services);
        page.setSongId(id);
    }
    // Returns once the song itself is there and pending events have run. The lyrics lookup may
    // still be going on, so tests wait for its result separately. A failed assertion here ends
    // this helper, not the test that called it.
    void openAndLoad()
    {
        open(model);
        ASSERT_TRUE(test::waitUntil([&] { return model.loaded(); }));
        test::drainEvents();
    }
    // Reads the rows in the variant form that the model exposes. The marker "<absent>" keeps a
    // missing row apart from one with an empty value.
    QString rowValue(const QString& key) const
    {
        for (const QVariant& group : model.groups())
            for (const QVariant& row : group.toMap().value(QStringLiteral("rows")).toList())
                if (row.toMap().value(QStringLiteral("key")) == key)
                    return row.toMap().value(QStringLiteral("value")).toString();
        return QStringLiteral("<absent>");
    }
    QStringList menuKeys() const
    {
        QStringList keys;
        for (const QVariant& entry : model.menuEntries())
            keys << entry.toMap().value(QStringLiteral("key")).toString();
        return keys;
    }
    // Asks the database and not the model, so it shows what was really saved. The song must have a
    // stored local entry, since the result is dereferenced unchecked.
    LocalSong storedState() { return *test::awaitTask(SongQueries(database).queryLocalSongById(song.rowId)); }

    // Members are built in this order and destroyed in reverse. The translators take the settings
    // and the HTTP client, the player takes its event stream and the shared state, and the
    // services refer to all of these. The model comes last so that it goes first, while everything
    // it was given still exists.
    test::TestSettings settings;
    NativeHttpClientHolder http;
    LyricsTranslators translators{http, settings.sections.customApi};
    PlayerEventStream playerEvents;
    SharedUiState sharedUiState;
    PlayerController player{playerEvents, database, bus, connectivity, sharedUiState, settings.sections};
    LyricsPageServices services{registry, database, http, translators, player, playerEvents};
    CoverFileCache covers{dirs.root() + QStringLiteral("/covers"), http, settings.sections.customApi};
    CoverServices coverServices{covers, registry};
    TvMode tv;
    AppRouter router{bus, tv};
    test::MemoryClipboard clipboard;
    test::RecordingLinkOpener links;
    SongEntity song;
    SongDetailsModel model;
};

TEST_F(SongDetailsTest, LoadsTheStoredSongAndTheLyricsItLacks)
{
    openAndLoad();
    EXPECT_EQ(rowValue(QStringLiteral("title")), QStringLiteral("Song"));
    EXPECT_EQ(rowValue(QStringLiteral("filePath")), QStringLiteral("/volume1/music/Band/Song.flac"));
    EXPECT_EQ(rowValue(QStringLiteral("cachedLocation")), QStringLiteral("<absent>"));
    // The lyrics arrive after the load, so their row is awaited. The database is then read without
    // another wait: the text has to be saved by the time the row changes.
    ASSERT_TRUE(test::waitUntil([&] { return rowValue(QStringLiteral("lyrics")) == QLatin1String("View Lyrics"); }));
    EXPECT_EQ(storedState().savedLyrics, QStringLiteral("[00:01.00]found"));

    model.activate(QStringLiteral("lyrics"));
    EXPECT_EQ(router.currentLocation(), QStringLiteral("/lyrics_info?id=s1"));
    EXPECT_TRUE(ToastCenter::instance().count() == 0);
}

// The lyrics write only their own column: a download that finished while
// they were looked up keeps its path.
TEST_F(SongDetailsTest, FoundLyricsKeepADownloadFinishedMeanwhile)
{
    // Set up before the request is made, so that the delayed reply depends on this clock and
    // cannot arrive until the test moves it.
    test::ScopedFakeClock clock;
    server.quirks().replyDelayMs.insert(QStringLiteral("getLyrics"), 1000);
    open(model);
    // Both conditions matter: once the request has reached the server, the save below falls
    // between the question and its answer.
    ASSERT_TRUE(test::waitUntil([&] { return model.loaded() && !server.callsOf(QStringLiteral("getLyrics")).isEmpty(); }));
    // This copy has a path but no lyrics, while the lookup brings lyrics but knows no path. Saving
    // a whole entry from either side would wipe out the other's field.
    LocalSong downloaded = *song.localSong;
    downloaded.cachedFilePath = QStringLiteral("Band/Song.flac");
    test::awaitTask(SongQueries(database).saveLocalSong(downloaded));
    // Each poll moves the clock by 100 ms, so the reply, held for 1000 ms, is due after about ten
    // rounds.
    ASSERT_TRUE(test::waitUntil([&] {
        clock->advance(100ms);
        return rowValue(QStringLiteral("lyrics")) == QLatin1String("View Lyrics");
    }));
    const LocalSong stored = storedState();
    EXPECT_EQ(stored.savedLyrics, QStringLiteral("[00:01.00]found"));
    EXPECT_EQ(stored.cachedFilePath, QStringLiteral("Band/Song.flac"));
}

TEST_F(SongDetailsTest, SavedLyricsAreNeitherLookedUpNorReplaced)
{
    // Stored again before the model opens, so the load finds lyrics in place. They differ from the
    // server's text, which would give a replacement away.
    song.localSong->savedLyrics = QStringLiteral("[00:02.00]mine");
    store({song});
    openAndLoad();
    // One more round of events, so that a lookup started late would have a chance to show up in
    // the server's calls.
    test::drainEvents();
    EXPECT_TRUE(server.callsOf(QStringLiteral("getLyrics")).isEmpty());
    EXPECT_EQ(storedState().savedLyrics, QStringLiteral("[00:02.00]mine"));
    EXPECT_EQ(rowValue(QStringLiteral("lyrics")), QStringLiteral("View Lyrics"));
}

TEST_F(SongDetailsTest, AStreamCachedUnderTheTranscodingFormatIsShown)
{
    const QString folder = CachePaths::songCacheDir(settings.sections.transform);
    ASSERT_TRUE(QDir().mkpath(folder));
    // The expected name is the cache folder for the current transform settings, the row id made
    // fit for a file name, and a suffix. An empty file will do, because only its presence is
    // tested.
    const QString mp3 = folder + u'/' + safeFileName(song.rowId) + QStringLiteral(".mp3");
    QFile file(mp3);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    openAndLoad();
    EXPECT_EQ(rowValue(QStringLiteral("cachedLocation")), mp3) << "flac absent, mp3 present";

    // Now both files exist. The song's suffix is flac, so this one must win over the mp3 that was
    // found before.
    QFile flac(folder + u'/' + safeFileName(song.rowId) + QStringLiteral(".flac"));
    ASSERT_TRUE(flac.open(QIODevice::WriteOnly));
    flac.close();
    // A fresh model, so that the path is looked up anew and not taken from the first load.
    SongDetailsModel again;
    wire(again);
    open(again);
    ASSERT_TRUE(test::waitUntil([&] { return again.loaded(); }));
    EXPECT_EQ(again.cachedPath(), flac.fileName()) << "the song's own suffix first";
}

// A song that is gone closes its own page only, whatever is on top of it.
TEST_F(SongDetailsTest, AMissingSongClosesOnlyItsOwnPage)
{
    for (const bool coveredMeanwhile : {false, true}) {
        SCOPED_TRACE(coveredMeanwhile);
        // The toast center is shared by the whole process, so toasts of the previous round would
        // satisfy the wait below at once.
        ToastCenter::instance().clear();
        ASSERT_TRUE(router.go(QStringLiteral("/albums")));
        ASSERT_TRUE(router.push(QStringLiteral("/song_info?id=gone")));
        SongDetailsModel page;
        // Done before the viewer covers the page; afterwards the top of the stack would supply the
        // viewer's key.
        wire(page);
        if (coveredMeanwhile)
            ASSERT_TRUE(router.push(QStringLiteral("/url_viewer?url=https%3A%2F%2Fa.example")));
        open(page, QStringLiteral("gone"));
        ASSERT_TRUE(test::waitUntil([&] { return ToastCenter::instance().count() > 0; }));
        EXPECT_EQ(ToastCenter::instance().messageAt(0), QStringLiteral("Not Found"));
        EXPECT_EQ(ToastCenter::instance().kindAt(0), ToastKind::error);
        // Uncovered, the page goes and the albums below it show again. Covered, the viewer stays
        // on top, which popping the topmost page would have broken.
        EXPECT_EQ(router.currentName(), coveredMeanwhile ? QStringLiteral("urlViewer") : QStringLiteral("albums"));
        EXPECT_FALSE(page.loaded());
    }
}

TEST_F(SongDetailsTest, RowsCopyTheTitleAndOpenTheAlbumOfYear1970WithoutAYear)
{
    openAndLoad();
    model.activate(QStringLiteral("title"));
    EXPECT_EQ(clipboard.held, QStringLiteral("Song"));
    ASSERT_EQ(ToastCenter::instance().count(), 1);
    EXPECT_EQ(ToastCenter::instance().messageAt(0), QStringLiteral("Copy Success"));

    // The album opens as a song list described by its query parameters. No year is set by this
    // test, and the subtitle then reads 1970 instead of being left out.
    model.activate(QStringLiteral("album"));
    ASSERT_EQ(router.currentName(), QStringLiteral("songs"));
    const RouteParameters query = router.stack().back().match.queryParameters;
    EXPECT_EQ(query.value(QStringLiteral("type")), QStringLiteral("album"));
    EXPECT_EQ(query.value(QStringLiteral("id")), QStringLiteral("al-1"));
    EXPECT_EQ(query.value(QStringLiteral("pageTitle")), QStringLiteral("Album"));
    EXPECT_EQ(query.value(QStringLiteral("pageSubTitle")), QStringLiteral("year: 1970"));
}

TEST_F(SongDetailsTest, RefreshReadsTheServerAgainAndKeepsTheShownSongWhenItIsGone)
{
    QObject context;
    QStringList announced;
    // Listening starts before the load, so the single title expected later also shows that loading
    // by itself announces no songs.
    bus.eventsOfType<LibraryItemsUpdatedEvent>().listen(&context, [&](const LibraryItemsUpdatedEvent& event) {
        for (const Song& changed : event.songs.value_or(QList<Song>{}))
            announced << changed.title;
    });
    openAndLoad();
    setDirectMode(true);
    // Only the server's copy changes; the stored song keeps its old title until the refresh
    // fetches the new one.
    server.library().songs.last().title = QStringLiteral("Fresh Title");
    test::awaitTask(model.refreshSongDetails());
    test::drainEvents();
    EXPECT_EQ(rowValue(QStringLiteral("title")), QStringLiteral("Fresh Title"));
    EXPECT_EQ(announced, QStringList{QStringLiteral("Fresh Title")});
    EXPECT_FALSE(ToastCenter::instance().loadingVisible());

    // The server now reports success but sends no song. That counts as not found, while the shown
    // row and the route stay as they were.
    server.overrideMethod(QStringLiteral("getSong"), [](const test::RecordedRequest&) {
        return test::FakeReply::text(R"(<subsonic-response xmlns="http://subsonic.org/restapi" status="ok" version="1.16.1"/>)",
                                     "text/xml");
    });
    const QString pageLocation = router.currentLocation();
    test::awaitTask(model.refreshSongDetails());
    EXPECT_EQ(rowValue(QStringLiteral("title")), QStringLiteral("Fresh Title")) << "the page keeps what it shows";
    EXPECT_EQ(router.currentLocation(), pageLocation);
    ASSERT_GE(ToastCenter::instance().count(), 1);
    // Looks at the newest toast, since earlier steps may have left others.
    EXPECT_EQ(ToastCenter::instance().messageAt(ToastCenter::instance().count() - 1), QStringLiteral("Not Found"));
    EXPECT_FALSE(ToastCenter::instance().loadingVisible());
}

TEST_F(SongDetailsTest, TheWebPageOpensOutsideOrInTheUrlViewerOnATelevision)
{
    openAndLoad();
    EXPECT_EQ(menuKeys(), QStringList{QStringLiteral("refresh")}) << "no address configured";
    // Changed after the load and without reopening the page: the menu picks up the address the
    // next time its entries are read.
    settings.sections.customApi.get().songDetailUrl = QStringLiteral("https://nas.example/detail?k=1");
    // A pattern and its replacement, separated by a comma: /volume1/music/Band/Song.flac becomes
    // /share/Band/Song.flac in the link.
    settings.sections.customApi.get().songDetailPathRegex = QStringLiteral("/volume1/music,/share");
    EXPECT_EQ(menuKeys(), (QStringList{QStringLiteral("refresh"), QStringLiteral("info")}));

    model.runMenuEntry(QStringLiteral("info"));
    ASSERT_EQ(links.opened.size(), 1);
    const QUrlQuery query(links.opened[0]);
    EXPECT_EQ(links.opened[0].host(), QStringLiteral("nas.example"));
    // The parameter already in the configured address survives when target and path are added.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("k")), QStringLiteral("1"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("target")), QStringLiteral("detail"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded), QStringLiteral("/share/Band/Song.flac"));

    // The same entry now leads to the viewer inside the app, so the count of opened links stays at
    // one.
    tv.setActive(true);
    model.runMenuEntry(QStringLiteral("info"));
    EXPECT_EQ(links.opened.size(), 1);
    EXPECT_EQ(router.currentName(), QStringLiteral("urlViewer"));
}

// The page itself: server texts drawn as plain text, each row named and
// pressable, the toolbar's buttons on the desktop only.
TEST_F(SongDetailsTest, PageShowsPlainTextRowsAndItsToolbarOnTheDesktopOnly)
{
    song.title = QStringLiteral("<i>x</i>");
    store({song});
    test::QmlScreen screen(bus, QSize(720, 900));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import Vantelo
        SongDetailsPage { anchors.fill: parent; route: ({queryParameters: {id: "s1"}}) })"))
        << screen.errors().toStdString();
    auto* page = screen.item(QStringLiteral("songDetailsPage"));
    ASSERT_NE(page, nullptr);
    auto* pageModel = page->property("model").value<SongDetailsModel*>();
    ASSERT_NE(pageModel, nullptr);
    // The page creates its own model and takes the song id from the route; the services are what
    // it still lacks before it can load.
    pageModel->setServices(&services);
    ASSERT_TRUE(test::waitUntil([&] { return pageModel->loaded(); }));
    test::drainEvents();
    QQuickItem* title = screen.item(QStringLiteral("songDetailsRow_title"));
    ASSERT_NE(title, nullptr);
    // The value items share one object name, so the title's is found by its text. Finding the tags
    // in that text shows that they were not stripped.
    QQuickItem* value = nullptr;
    for (QQuickItem* candidate : screen.items(QStringLiteral("songDetailsValue")))
        if (candidate->property("text").toString() == QLatin1String("<i>x</i>"))
            value = candidate;
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->property("textFormat").toInt(), Qt::PlainText);
    ASSERT_TRUE(screen.click(title));
    EXPECT_EQ(clipboard.held, QStringLiteral("<i>x</i>"));
    // Arrow keys move from the row that has the focus, so it is placed on the title first.
    title->forceActiveFocus();
    screen.pressKey(Qt::Key_Down);
    EXPECT_TRUE(screen.item(QStringLiteral("songDetailsRow_album"))->hasActiveFocus()) << "arrows walk the rows";
    screen.pressKey(Qt::Key_Up);
    EXPECT_TRUE(title->hasActiveFocus());

    QQuickItem* refresh = screen.item(QStringLiteral("songDetailsAction_refresh"));
    ASSERT_NE(refresh, nullptr);
    EXPECT_TRUE(refresh->isVisible());
    // This switch belongs to the screen; the fixture's own tv object does not affect the page
    // drawn here.
    screen.tvMode().setActive(true);
    test::drainEvents();
    EXPECT_FALSE(refresh->isVisible()) << "no toolbar on a television";
}

} // namespace
} // namespace vantelo
