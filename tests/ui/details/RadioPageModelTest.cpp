/*
 * Tests the radio list's model without any QML, looking at the requests the fake server recorded
 * as well as at the rows. A test puts stations on the fake, openPage() completes a model and waits
 * for its first page, and then fetching, searching, retrying or playing acts on that model. Loads
 * end later than the call that starts them, so a test waits before it reads their result. Playing
 * passes through the play service into the player's controller, whose queue is then examined.
 */
#include "tests/ui/details/RadioPageFixture.h"

#include "core/text/ToastCenter.h"
#include "playback/queue/PlayQueue.h"
#include "server/subsonic/SubsonicApi.h"

#include "MemoryClipboard.h"
#include "RecordingLinkOpener.h"

#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

class RadioPageModelTest : public test::RadioPageFixture {
protected:
    // Full decoding turns percent codes back into characters, so a keyword of three spaces
    // compares equal to the text that was typed.
    static QString param(const QUrlQuery& query, const char* key)
    {
        return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    }
    static QStringList names(const RadioPageModel& model)
    {
        QStringList shown;
        for (const RadioStation& station : model.stations())
            shown << station.name;
        return shown;
    }
    // Does what a view does at the end of its rows: ask whether there is more, then fetch. A
    // failed ASSERT leaves this helper only, and the calling test goes on.
    static void fetchNext(RadioPageModel& model)
    {
        ASSERT_TRUE(model.canFetchMore({}));
        model.fetchMore({});
        settleLoad(model);
    }
};

} // namespace

// 450 stations: three pages of 200 by name, the third from 400 to 600; then
// the list has them all (450 is not more than 450) and asks no further.
TEST_F(RadioPageModelTest, PagesOf200UntilTheTotalIsLoaded)
{
    addStations(450);
    std::unique_ptr<RadioPageModel> model = openPage();
    EXPECT_EQ(model->rowCount(), 200);
    EXPECT_TRUE(model->hasMore());
    // The rows grow from 200 to 400 and then to 450, the last page bringing 50.
    fetchNext(*model);
    fetchNext(*model);
    EXPECT_EQ(model->rowCount(), 450);
    EXPECT_FALSE(model->hasMore());
    EXPECT_FALSE(model->canFetchMore({}));
    // The counter names the page that would come next, so after pages 1 to 3 it stands at 4.
    EXPECT_EQ(model->nextPage(), 4);

    const QList<QUrlQuery> queries = radioQueries();
    ASSERT_EQ(queries.size(), 3);
    // Page n, counted from 1, asks from (n - 1) * 200 up to but not including n * 200. The end is
    // not cut to the total, which is not known before the first answer.
    const char* const starts[] = {"0", "200", "400"};
    const char* const ends[] = {"200", "400", "600"};
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(param(queries[page], "_start"), QString::fromLatin1(starts[page])) << page;
        EXPECT_EQ(param(queries[page], "_end"), QString::fromLatin1(ends[page])) << page;
        EXPECT_EQ(param(queries[page], "_sort"), QStringLiteral("name"));
        EXPECT_EQ(param(queries[page], "_order"), QStringLiteral("ASC"));
        // A list without a keyword leaves the parameter out instead of sending it empty.
        EXPECT_FALSE(queries[page].hasQueryItem(QStringLiteral("name")));
    }
    // Numbers are padded to three digits, so the order by name is also the order by number.
    EXPECT_EQ(names(*model).first(), QStringLiteral("Station 001"));
    EXPECT_EQ(names(*model).last(), QStringLiteral("Station 450"));
}

// The keyword goes to the server as "name" from page 1; spaces are a keyword
// too; the empty text lists every station again.
TEST_F(RadioPageModelTest, TheKeywordStartsAgainFromPage1)
{
    addStations(3);
    // The one station whose name holds "late", so that keyword gives 1 row of 4.
    server.radioStations() << test::FakeRadioStation{QStringLiteral("sp"), QStringLiteral("Late Night FM"),
                                                     QString(), QStringLiteral("https://late.example/live")};
    std::unique_ptr<RadioPageModel> model = openPage();
    EXPECT_EQ(model->rowCount(), 4);

    struct Case {
        const char* text;
        std::optional<QString> sentName;
        int rows;
    };
    // The cases run on one model in this order: the empty text at the end has to lift the filter
    // the spaces left behind.
    const Case cases[] = {
        {"late", QStringLiteral("late"), 1},
        {"   ", QStringLiteral("   "), 0},
        {"", std::nullopt, 4},
    };
    for (const Case& c : cases) {
        // Cleared in each round, so the single request counted below belongs to this keyword.
        server.clearRequests();
        model->searchStations(QString::fromUtf8(c.text));
        settleLoad(*model);
        const QList<QUrlQuery> queries = radioQueries();
        ASSERT_EQ(queries.size(), 1) << c.text;
        EXPECT_EQ(param(queries[0], "_start"), QStringLiteral("0")) << c.text;
        // No expected name means that the parameter must be absent, not merely empty.
        EXPECT_EQ(queries[0].hasQueryItem(QStringLiteral("name")), c.sentName.has_value()) << c.text;
        if (c.sentName)
            EXPECT_EQ(param(queries[0], "name"), *c.sentName) << c.text;
        EXPECT_EQ(model->rowCount(), c.rows) << c.text;
    }
}

// A keyword typed while an earlier one still loads: only the newer answer is shown.
TEST_F(RadioPageModelTest, AnAnswerOutdatedByANewerKeywordIsDropped)
{
    // Of 30 stations "Station 00" matches nine, 001 to 009, and "Station 012" matches one, so the
    // rows tell which answer was taken.
    addStations(30);
    std::unique_ptr<RadioPageModel> model = openPage();
    model->searchStations(QStringLiteral("Station 00"));
    model->searchStations(QStringLiteral("Station 012"));
    // Three requests are the first load and one for each keyword; the older keyword is sent too,
    // and only its answer is dropped.
    EXPECT_TRUE(test::waitUntil([&] { return radioQueries().size() == 3 && !model->loading(); }));
    // Gives a late answer to the older keyword its chance to overwrite the rows before they are
    // checked.
    test::drainEvents();
    EXPECT_EQ(names(*model), QStringList{QStringLiteral("Station 012")});
    EXPECT_EQ(model->keyword(), QStringLiteral("Station 012"));
}

// Without "X-Total-Count" the total is 0: the list stops after its first page.
TEST_F(RadioPageModelTest, AReplyWithoutATotalEndsTheList)
{
    // Set before the model opens, because the first load takes this reply. It is written by hand
    // to leave out the total.
    server.interceptNext(QStringLiteral("/api/radio"),
                         test::FakeMusicServer::jsonReply(nlohmann::ordered_json::array(
                             {{{"id", "a"}, {"name", "Alpha"}, {"homePageUrl", ""}, {"streamUrl", "http://a.example/"}}})));
    std::unique_ptr<RadioPageModel> model = openPage();
    EXPECT_EQ(names(*model), QStringList{QStringLiteral("Alpha")});
    // One row is loaded against a total of 0, so nothing is left to fetch.
    EXPECT_FALSE(model->hasMore());
    EXPECT_FALSE(model->canFetchMore({}));
}

// A failed page stops the spinner, keeps the rows and is read again on retry.
TEST_F(RadioPageModelTest, AFailedPageWaitsForRetry)
{
    addStations(250);
    // The error answers one request only, so the retry below gets a real page.
    server.answerNext(QStringLiteral("/api/radio"), 500);
    std::unique_ptr<RadioPageModel> model = openPage();
    EXPECT_TRUE(model->loadFailed());
    EXPECT_FALSE(model->loading());
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(model->canFetchMore({})) << "no load by scrolling while failed";
    model->retry();
    settleLoad(*model);
    EXPECT_FALSE(model->loadFailed());
    EXPECT_EQ(model->rowCount(), 200);

    server.answerNext(QStringLiteral("/api/radio"), 500);
    // The wait inside ends after a failure too, since loading goes back to false either way.
    fetchNext(*model);
    EXPECT_TRUE(model->loadFailed());
    EXPECT_EQ(model->rowCount(), 200) << "the rows shown stay";
    model->retry();
    settleLoad(*model);
    EXPECT_EQ(model->rowCount(), 250);
    EXPECT_FALSE(model->hasMore());
    const QList<QUrlQuery> queries = radioQueries();
    // The four are page 1 failed and repeated, then page 2 failed and repeated.
    ASSERT_EQ(queries.size(), 4);
    EXPECT_EQ(param(queries[3], "_start"), QStringLiteral("200")) << "the failed page again";
}

// The third of 50 loaded stations: a queue of the 50 as live-radio songs from
// index 2, in the play mode of the daily recommendation.
TEST_F(RadioPageModelTest, TappingAStationPlaysTheLoadedStationsFromIt)
{
    addStations(50);
    // The mode is stored before playing starts, since the new queue is expected to take it from
    // suggestSong.
    PlayModeSettings modes = sections.playMode.get();
    modes.suggestSong = PlayMode::one;
    sections.playMode.set(modes);
    std::unique_ptr<RadioPageModel> model = openPage();
    // Rows count from 0, so row 2 is "Station 003".
    model->playRadioStation(2);
    ASSERT_TRUE(test::waitUntil([&] { return controller.queue() != nullptr; }));
    const PlayQueue& queue = *controller.queue();
    ASSERT_EQ(queue.songs().size(), 50);
    EXPECT_EQ(queue.playMode, PlayMode::one);
    EXPECT_EQ(queue.id, QStringLiteral("radio"));
    // The player turns the queue so that it starts at the chosen station.
    ASSERT_NE(queue.currentSong(), nullptr);
    const QueueSong& third = *queue.currentSong();
    EXPECT_EQ(third.title, QStringLiteral("Station 003"));
    EXPECT_EQ(third.streamUrl, QStringLiteral("https://station003.example/live"));
    EXPECT_TRUE(third.isRadioStation());
    QStringList order;
    for (const QueueSong& song : queue.songs())
        order << song.title;
    // Turned by two places, the queue has 003 at index 0, 050 at 47, and 001 and 002 at 48 and 49.
    // The last four from index 46 show the seam.
    EXPECT_EQ(order.mid(46), (QStringList{"Station 049", "Station 050", "Station 001", "Station 002"}));
}

// Only http and https addresses are played or opened; the address is copied as sent.
TEST_F(RadioPageModelTest, OnlyWebAddressesArePlayedOrOpened)
{
    // The names sort as A, B, C, so these are rows 0, 1 and 2: web addresses only, file addresses
    // only, and a blank home page with a web stream.
    server.radioStations() = {
        {QStringLiteral("a"), QStringLiteral("A FM"), QStringLiteral("https://a.example/"), QStringLiteral("http://a.example/live")},
        {QStringLiteral("b"), QStringLiteral("B FM"), QStringLiteral("file:///home/b/notes.html"), QStringLiteral("file:///etc/passwd")},
        {QStringLiteral("c"), QStringLiteral("C FM"), QStringLiteral("  "), QStringLiteral("https://c.example/live?x=1&y=2")},
    };
    std::unique_ptr<RadioPageModel> model = openPage();
    // Neither helper is handed to the model, so both have to exist before the calls whose links
    // and copied text they catch.
    test::RecordingLinkOpener links;
    test::MemoryClipboard clipboard;
    const auto role = [&](int row, RadioPageModel::Role r) { return model->data(model->index(row), r).toBool(); };
    EXPECT_TRUE(role(0, RadioPageModel::PlayableRole));
    EXPECT_FALSE(role(1, RadioPageModel::PlayableRole));
    EXPECT_TRUE(role(0, RadioPageModel::HomePageRole));
    EXPECT_FALSE(role(1, RadioPageModel::HomePageRole));
    EXPECT_FALSE(role(2, RadioPageModel::HomePageRole)) << "a blank home page";

    // Every row is asked to open its page, but one link results: B FM has a file address and C FM
    // a blank one.
    for (int row = 0; row < 3; ++row)
        model->openHomePage(row);
    EXPECT_EQ(links.opened, QList<QUrl>{QUrl(QStringLiteral("https://a.example/"))});

    model->playRadioStation(1);
    // Nothing is expected to happen, so the events are drained to let a wrongly started queue
    // appear.
    test::drainEvents();
    EXPECT_EQ(controller.queue(), nullptr) << "a station without a web stream plays nothing";
    // The row counts B FM while the queue leaves it out. Row 2 therefore has to become the second
    // of two songs, which the title check confirms.
    model->playRadioStation(2);
    ASSERT_TRUE(test::waitUntil([&] { return controller.queue() != nullptr; }));
    ASSERT_EQ(controller.queue()->songs().size(), 2) << "the file stream stays out of the queue";
    ASSERT_NE(controller.queue()->currentSong(), nullptr);
    EXPECT_EQ(controller.queue()->currentSong()->title, QStringLiteral("C FM"));

    // The toast centre is shared by the whole program; cleared first, its message 0 is the one
    // from this copy.
    ToastCenter::instance().clear();
    model->copyStreamUrl(2);
    EXPECT_EQ(clipboard.held, QStringLiteral("https://c.example/live?x=1&y=2"));
    EXPECT_EQ(ToastCenter::instance().messageAt(0), QStringLiteral("Copy Success"));
}

// A server kind without stations: an empty list, and nothing asked.
TEST_F(RadioPageModelTest, OtherKindsListNothingAndAskNothing)
{
    // The Navidrome device leaves before the Subsonic one is attached. The new one points at the
    // same fake server, so a radio request would still be recorded there.
    registry.detachClientDevice();
    installSubsonicApi(registry.apiFactories());
    test::TestServerRecords subsonic =
        test::makeTestServer(MusicServerType::subsonic, QUrl(server.hostUrl()), test::aliceCredentials());
    registry.attachClientDevice(subsonic.device);
    subsonic.config->api()->setLineChosen(true);
    std::unique_ptr<RadioPageModel> model = openPage();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(model->hasMore());
    EXPECT_FALSE(model->loadFailed());
    EXPECT_TRUE(radioQueries().isEmpty());
}
