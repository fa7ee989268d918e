/*
 * Drives the lyrics search page model through searching, switching source, saving, disabling and
 * opening, against a database and two fake lyric sources. The fixture stores one song, and its row
 * id links the page's query, the row read back and the announced event. A test puts the custom
 * service's addresses into the settings first, then starts a search and waits for loading to end,
 * because replies arrive through the event loop. Outcomes are read from the model's rows, the
 * saved lyrics, the recorded requests, the toasts and the close signal.
 */
#include "core/bus/AppEventBus.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/CustomApiConfig.h"
#include "core/shell/SharedUiState.h"
#include "core/text/ToastCenter.h"
#include "library/actions/ActionMessages.h"
#include "library/lyrics/LyricsPageServices.h"
#include "model/events/AppEvents.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/lyrics/translation/LyricsTranslators.h"
#include "playback/player/PlayerController.h"
#include "server/http/NativeHttpClientHolder.h"
#include "store/db/SongQueries.h"
#include "ui/lyrics/LyricsSearchPageModel.h"
#include "ui/router/AppRouter.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"
#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/ui/support/TestSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vantelo {
namespace {

using namespace std::chrono_literals;

// The ids chain the three entries: song s1 belongs to album al1, which belongs to artist ar1. The
// one lyric holds two time tags, so one candidate must give two lines.
test::FakeSubsonicLibrary lyricsLibrary()
{
    test::FakeSubsonicLibrary library;
    library.addArtist(QStringLiteral("ar1"), QStringLiteral("Band"));
    library.addAlbum(QStringLiteral("al1"), QStringLiteral("First"), QStringLiteral("ar1"));
    library.addSong(QStringLiteral("s1"), QStringLiteral("Song"), QStringLiteral("al1")).lyrics =
        QStringLiteral("[00:01.00]one\n[00:05.00]two");
    return library;
}

// The search page over the library file, the Subsonic fake (the server's
// lyrics) and a loopback lyrics service (the custom interface).
class LyricsSearchPageTest : public test::LibraryOpsFixture {
protected:
    LyricsSearchPageTest() : LibraryOpsFixture(lyricsLibrary()) {}
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        // Starts from default custom settings, so a test has only the addresses it sets itself.
        settings.sections.customApi.set(CustomApiConfig{});
        SongEntity song = storedSong(QStringLiteral("s1"), QStringLiteral("Song"));
        store({song});
        rowId = song.rowId;
        // With no route registered on this service, the handler answers every path: /confirm gets
        // confirmStatus, anything else a JSON array with one candidate per entry of customLyrics.
        // Both members are read when a request arrives, so a test may still change them after
        // SetUp.
        service.setFallback([this](const test::RecordedRequest& request) {
            if (request.path == QLatin1String("/confirm"))
                return test::FakeReply::text("", "text/plain", confirmStatus);
            QJsonArray candidates;
            // The id is "c-" plus the lyric itself, so the id in a later confirmation tells which
            // candidate was chosen.
            for (const QString& lyric : customLyrics)
                candidates.append(QJsonObject{{"title", "Song"}, {"artist", "Custom"}, {"id", "c-" + lyric},
                                              {"lyrics", lyric}});
            return test::FakeReply::json(QJsonDocument(candidates).toJson());
        });
        bus.eventsOfType<SongLyricsFoundEvent>().listen(&context, [this](const SongLyricsFoundEvent& e) { events << e; });
        QObject::connect(&page, &LyricsSearchPageModel::closeRequested, [this] { ++closes; });
        page.setServices(&services);
        page.setUiState(&sharedUiState);
        page.setSettings(&settings.screen);
        page.setQueryMap(LyricsSearchQuery{rowId, QStringLiteral("s1"), QStringLiteral("Song"), QStringLiteral("Band"),
                                           QStringLiteral("First"), QStringLiteral("/music/song.mp3")}
                             .toMap());
    }
    // Relies on search() raising loading before it returns; otherwise the wait would end at once.
    // A failed search ends the wait too, so the caller has to check what was found.
    void searchAndWait()
    {
        page.search();
        ASSERT_TRUE(test::waitUntil([&] { return !page.loading(); }));
    }
    // The second pass handles events that the first one posted.
    void settle()
    {
        test::drainEvents();
        test::drainEvents();
    }
    // The toast centre is one shared instance, so exact comparisons need it to hold nothing from
    // before.
    QStringList toasts() const
    {
        QStringList shown;
        for (int row = 0; row < ToastCenter::instance().count(); ++row)
            shown << ToastCenter::instance().messageAt(row);
        return shown;
    }
    // Gives nullopt both for a missing row and for a row without saved lyrics, so comparing with a
    // text fails in either case.
    std::optional<QString> savedLyrics()
    {
        const std::optional<LocalSong> local = test::awaitTask(SongQueries(database).queryLocalSongById(rowId));
        return local ? local->savedLyrics : std::nullopt;
    }
    // Counts requests to the Subsonic fake only; the custom service keeps its own list.
    int lyricRequests() const
    {
        int count = 0;
        for (const test::RecordedRequest& request : server.requests())
            count += request.path.endsWith(QStringLiteral("getLyrics")) ? 1 : 0;
        return count;
    }

    // Members are built in this order and destroyed in reverse. The page comes after the settings,
    // shared state and services it gets pointers to, so it is gone before they are.
    test::TestSettings settings;
    test::FakeHttpServer service;
    QStringList customLyrics{QStringLiteral("[00:01.00]custom one"), QStringLiteral("[00:01.00]custom two")};
    int confirmStatus = 200;
    NativeHttpClientHolder http;
    LyricsTranslators translators{http, settings.sections.customApi};
    PlayerEventStream playerEvents;
    SharedUiState sharedUiState;
    PlayerController player{playerEvents, database, bus, connectivity, sharedUiState, settings.sections};
    LyricsPageServices services{registry, database, http, translators, player, playerEvents};
    LyricsSearchPageModel page;
    QString rowId;
    QObject context;
    QList<SongLyricsFoundEvent> events;
    int closes = 0;
};

TEST_F(LyricsSearchPageTest, ServerCandidatesThenTheCustomOnesFromTheFirstOnAgain)
{
    settings.sections.customApi.get().lyricUrl = service.url(QStringLiteral("/lyrics"));
    // Both sources are usable here, and the first search goes to the server.
    searchAndWait();
    EXPECT_EQ(page.sourceName(), QStringLiteral("server"));
    ASSERT_EQ(page.rowCount(), 1);
    EXPECT_EQ(page.results().first().lyric, QStringLiteral("[00:01.00]one\n[00:05.00]two"));
    EXPECT_EQ(page.data(page.index(0), LyricsSearchPageModel::LinesRole).toList().size(), 2);

    page.setSelectedIndex(0);
    page.switchDataSource();
    // The source name is part of the wait, so the finished server search cannot satisfy it.
    ASSERT_TRUE(test::waitUntil([&] { return !page.loading() && page.sourceName() == QLatin1String("custom"); }));
    ASSERT_EQ(page.rowCount(), 2);
    // Moves off the first row, so the 0 expected after the next switch can only come from a reset.
    page.setSelectedIndex(1);
    page.switchDataSource();
    ASSERT_TRUE(test::waitUntil([&] { return !page.loading() && page.sourceName() == QLatin1String("server"); }));
    EXPECT_EQ(page.selectedIndex(), 0) << "new candidates start at the first";
}

TEST_F(LyricsSearchPageTest, AFailedSearchEndsLoadingWithAnErrorToastAndTheNextOneRuns)
{
    // The server answers here, but with a failure reply, so the search ends in an error and not in
    // an empty result.
    server.overrideMethod(QStringLiteral("getLyrics"), [this](const test::RecordedRequest&) {
        return server.failure(70, QStringLiteral("The lyrics store is down"));
    });
    searchAndWait();
    EXPECT_EQ(page.rowCount(), 0);
    EXPECT_EQ(toasts().size(), 1) << "the failure is told";

    server.clearOverride(QStringLiteral("getLyrics"));
    searchAndWait();
    EXPECT_EQ(page.rowCount(), 1) << "loading was reset, so the next search is not refused";
}

TEST_F(LyricsSearchPageTest, SwitchingBeforeAnyResultChoosesTheCustomService)
{
    settings.sections.customApi.get().lyricUrl = service.url(QStringLiteral("/lyrics"));
    // No search has run yet, so the switch itself must start one, and at the custom service
    // instead of the default server.
    page.switchDataSource();
    ASSERT_TRUE(test::waitUntil([&] { return !page.loading() && page.sourceName() == QLatin1String("custom"); }));
    EXPECT_EQ(page.results().first().lyric, QStringLiteral("[00:01.00]custom one"));
}

TEST_F(LyricsSearchPageTest, OneSearchAtATimeAndAFilledTitleIsKept)
{
    // Differs from the stored "Song" only in case, which tells a kept title from a refilled one.
    page.setTitleText(QStringLiteral("song"));
    page.search();
    page.search(); // ignored while the first runs
    ASSERT_TRUE(test::waitUntil([&] { return !page.loading(); }));
    // Gives a wrongly started second request time to show up before the count.
    settle();
    EXPECT_EQ(lyricRequests(), 1);
    EXPECT_EQ(page.titleText(), QStringLiteral("song"));

    page.setTitleText(QString());
    searchAndWait();
    EXPECT_EQ(page.titleText(), QStringLiteral("Song")) << "a blank title takes the song's";
}

TEST_F(LyricsSearchPageTest, SavingTheChosenCandidateStoresAnnouncesConfirmsAndCloses)
{
    settings.sections.customApi.get().lyricUrl = service.url(QStringLiteral("/lyrics"));
    settings.sections.customApi.get().lyricConfirmUrl = service.url(QStringLiteral("/confirm"));
    // The confirmation is refused, which must neither undo the save nor keep the page open.
    confirmStatus = 500;
    page.switchDataSource();
    ASSERT_TRUE(test::waitUntil([&] { return !page.loading() && page.rowCount() == 2; }));
    page.setSelectedIndex(1);
    page.save();
    // save() returns before its work is done, so the close signal marks the end; settling then
    // lets events and toasts still queued arrive.
    ASSERT_TRUE(test::waitUntil([&] { return closes == 1; }));
    settle();
    EXPECT_EQ(savedLyrics(), QStringLiteral("[00:01.00]custom two"));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().rowKey, RowKey(rowId));
    EXPECT_TRUE(events.first().overwrite);
    EXPECT_EQ(toasts(), QStringList{msg::confirmationFailed.text()}) << "refused, yet stored and closed";
    // The list also holds the search request, which came earlier, so the confirmation is the last
    // entry.
    const test::RecordedRequest confirm = service.requests().last();
    EXPECT_EQ(confirm.path, QStringLiteral("/confirm"));
    const QJsonObject sent = QJsonDocument::fromJson(confirm.body).object();
    EXPECT_EQ(sent.value("lyricsId").toString(), QStringLiteral("c-[00:01.00]custom two"));
    EXPECT_EQ(sent.value("title").toString(), QStringLiteral("Song"));
}

TEST_F(LyricsSearchPageTest, NothingToSaveStaysOpen)
{
    struct Case {
        const char* name;
        QStringList custom;
    };
    // An empty list and a lyric of spaces must end alike: one toast, no event, page still open.
    const Case cases[] = {{"no candidates", {}}, {"a blank candidate", {QStringLiteral("  ")}}};
    settings.sections.customApi.get().lyricUrl = service.url(QStringLiteral("/lyrics"));
    // Sends the first search to the custom service, so customLyrics decides what is found.
    settings.sections.customApi.get().preferServerApi = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToastCenter::instance().clear();
        customLyrics = c.custom;
        // A new model for each case, so no candidates carry over; it takes its query from the
        // fixture's page.
        LyricsSearchPageModel fresh;
        fresh.setServices(&services);
        fresh.setQueryMap(page.queryMap());
        fresh.setTitleText(QStringLiteral("Nothing"));
        QObject::connect(&fresh, &LyricsSearchPageModel::closeRequested, [this] { ++closes; });
        fresh.search();
        ASSERT_TRUE(test::waitUntil([&] { return !fresh.loading(); }));
        // Awaits the save task itself, since there is no close signal to wait for; closes is read
        // only once the save has ended.
        test::awaitTask(fresh.saveChosenLyrics());
        EXPECT_EQ(toasts(), QStringList{msg::noLyricsFound.text()});
        EXPECT_EQ(closes, 0);
    }
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(LyricsSearchPageTest, DisablingStoresTheNoLyricsTextWithoutACandidateId)
{
    settings.sections.customApi.get().lyricConfirmUrl = service.url(QStringLiteral("/confirm"));
    // Needs no search first. As lyricUrl is not set either, the confirmation is the single request
    // the service sees.
    page.disableLyrics();
    ASSERT_TRUE(test::waitUntil([&] { return closes == 1; }));
    settle();
    EXPECT_EQ(savedLyrics(), QStringLiteral("No lyrics"));
    ASSERT_EQ(service.requests().size(), 1);
    const QJsonObject sent = QJsonDocument::fromJson(service.requests().first().body).object();
    EXPECT_FALSE(sent.contains("lyricsId"));
    EXPECT_EQ(sent.value("lyrics").toString(), QStringLiteral("No lyrics"));
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(LyricsSearchPageTest, OpeningNeedsACurrentSongAndTheOtherSongsPreviewStaysAtThreeSeconds)
{
    AppRouter router{bus};
    // Nothing has been played, so there is no current song to search for.
    EXPECT_FALSE(searchLyricsForCurrentSong(player, router));
    EXPECT_EQ(toasts(), QStringList{msg::currentSongMissing.text()});

    EXPECT_EQ(page.previewPosition(), 3000) << "the song searched for is not playing";
    // Another position of 42 s goes out, but the page's song is not the current one, so the
    // preview stays at 3000 ms.
    playerEvents.publish(PlayerEvent::ofPosition(DurationStateEvent{42s, 0s, 200s}));
    settle();
    EXPECT_EQ(page.previewPosition(), 3000);
    EXPECT_EQ(page.currentLine(0), -1) << "no candidates yet";
}

} // namespace
} // namespace vantelo
