/*
 * Runs the entries of a song's menu against fakes of several server kinds and checks the menu, the
 * server and the stored song together. A shared fixture holds the database, player, screen and
 * actions; a derived fixture for each kind starts its fake server, attaches it and logs in. Tests
 * fetch a song into the database, build its menu from that copy, run an action and fetch or query
 * the song again. Ratings differ by kind: ten points on Plex, five on Audio Station, none on Emby
 * and Jellyfin.
 */
#include "ui/widgets/songlist/SongActions.h"
#include "core/settings/SettingsSections.h"

#include "core/bus/AppEventBus.h"
#include "core/platform/Connectivity.h"
#include "core/shell/SharedUiState.h"
#include "core/text/ToastCenter.h"
#include "library/songs/SongDetail.h"
#include "playback/player/PlayerController.h"
#include "server/clients/MusicServerApi.h"
#include "server/http/HttpError.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerKinds.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/SongQueries.h"

#include "EventLoop.h"
#include "FailureOf.h"
#include "FakeClock.h"
#include "QmlScreen.h"
#include "TempAppDirs.h"
#include "fakes/FakeAudioStationServer.h"
#include "fakes/FakeMediaBrowserServer.h"
#include "fakes/FakePlexServer.h"
#include "fakes/TestServerRecords.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The same name and password are registered with each fake server, so the login succeeds.
ServerCredentials ann()
{
    ServerCredentials user;
    user.username = QStringLiteral("ann");
    user.password = QStringLiteral("s3cret");
    return user;
}

QStringList labelsOf(const QVariantList& menu)
{
    QStringList labels;
    for (const QVariant& entry : menu)
        labels << entry.toMap().value(QStringLiteral("label")).toString();
    return labels;
}

// Gives an empty list when the menu has no rating entry, so the helpers built on it then find
// nothing instead of failing.
QVariantList ratingEntries(const QVariantList& menu)
{
    for (const QVariant& entry : menu)
        if (entry.toMap().value(QStringLiteral("label")) == QStringLiteral("Rating"))
            return entry.toMap().value(QStringLiteral("entries")).toList();
    return {};
}

// Returns all checked labels rather than the first, so a menu with two checked ratings fails the
// comparison.
QStringList checkedRatings(const QVariantList& menu)
{
    QStringList checked;
    for (const QVariant& entry : ratingEntries(menu))
        if (entry.toMap().value(QStringLiteral("checked")).toBool())
            checked << entry.toMap().value(QStringLiteral("label")).toString();
    return checked;
}

// The stars the rating entry with `label` hands to the rating action.
double starsOf(const QVariantList& menu, const QString& label)
{
    for (const QVariant& entry : ratingEntries(menu))
        if (entry.toMap().value(QStringLiteral("label")) == label)
            return entry.toMap().value(QStringLiteral("stars")).toDouble();
    ADD_FAILURE() << "no rating entry " << label.toStdString();
    // The test goes on after the recorded failure, so the value returned is one that no rating
    // entry stands for.
    return -1;
}

// A song row's menu and its actions with a real server of one kind behind
// them: the loopback fake of that kind, the songs read from it into a
// library database file.
class SongEditsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The toast centre is shared by the whole process, so messages from an earlier test would
        // otherwise be read as this one's.
        ToastCenter::instance().clear();
        test::awaitTask(database.open(QDir(dirs.root()).filePath(QStringLiteral("library.db"))));
        // The registry needs these factories before a derived fixture attaches its server and asks
        // for that server's API.
        installServerApis(registry.apiFactories());
    }
    void TearDown() override
    {
        // The records are destroyed before the registry, being declared after it, so the server is
        // detached while both are still alive.
        registry.detachClientDevice();
        ToastCenter::instance().clear();
    }

    // The song as the server has it now, stored again.
    SongEntity fetched(const QString& itemId)
    {
        std::optional<SongEntity> song =
            test::awaitTask(songDetailExt(*records.config->api(), database, itemId, true));
        EXPECT_TRUE(song.has_value()) << itemId.toStdString();
        // After a miss the test continues with an empty song; the failure has already been
        // recorded above.
        return song.value_or(SongEntity());
    }
    // Runs the rating entry for the song; the ratings the row would show, in order.
    QList<qint64> rate(const SongEntity& song, double stars)
    {
        // A successful rating reports one value. A refused one reports the new value first and
        // then the old one, so the length of this list tells the two apart.
        QList<qint64> shown;
        // Runs the event loop until the action has ended, so the list is complete on return and
        // the callback's reference to it stays valid meanwhile.
        test::awaitTask(actions.run(SongMenuAction::rate, stars, song, [&](qint64 rating) { shown << rating; }));
        return shown;
    }
    // An empty text means that no toast was shown.
    QString lastToast() const
    {
        const ToastCenter& center = ToastCenter::instance();
        return center.count() ? center.messageAt(center.count() - 1) : QString();
    }

    test::ScopedFakeClock clock;
    AppEventBus bus;
    ConnectivityState connectivity{bus};
    test::TempAppDirs dirs;
    LibraryDatabase database;
    ServerRegistry registry;
    test::TestServerRecords records;
    PlayerEventStream playerEvents;
    SharedUiState sharedUiState;
    SettingsSections settings;
    PlayerController player{playerEvents, database, bus, connectivity, sharedUiState, settings};
    test::QmlScreen screen{bus};
    // Takes the dialogs and the router out of the screen while being constructed, so it has to
    // stay below the screen.
    SongActions actions{{registry, database, player, *screen.pageShell().songListDialogs(), screen.router()}};
};

// Plex rates on ten points: the menu shows half the stored value in stars.
class PlexSongEdits : public SongEditsFixture {
protected:
    PlexSongEdits() : plex(test::FakeSubsonicLibrary::generated(1, 1, 2)) {}
    void SetUp() override
    {
        SongEditsFixture::SetUp();
        plex.addUser(QStringLiteral("ann"), QStringLiteral("s3cret"));
        records = test::makeTestServer(MusicServerType::plex, plex.media.baseUrl(), ann());
        // With the preset host removed and no line chosen, the login ends in a request to pick a
        // Plex server. Naming the resource then lets the ping succeed.
        records.config->hosts.clear();
        // The fake has two addresses, one for the account service and one for the media server;
        // the account's address is handed over here.
        test::attachTestServer(registry, records, plex.account.baseUrl());
        MusicServerApi& api = *records.config->api();
        api.setLineChosen(false);
        const HttpError choice = test::failureOf(api.login());
        ASSERT_TRUE(choice.error());
        ASSERT_EQ(choice.error()->type(), MSExceptionType::pleaseSelectPlexServer);
        records.config->selectedPlexResourceName = QStringLiteral("Den");
        ASSERT_TRUE(test::awaitTask(api.ping()));
        // Drops the requests of the login, so the tests see just their own.
        plex.media.clearRequests();
    }
    QStringList sentRatings() const
    {
        // Collects the values as text, just as they stood in the query, so the test sees the
        // ten-point number that was really sent.
        QStringList sent;
        for (const test::RecordedRequest& request : plex.media.requestsOf("PUT", QStringLiteral("/:/rate")))
            sent << request.query.queryItemValue(QStringLiteral("rating"));
        return sent;
    }

    test::FakePlexServers plex;
};

TEST_F(PlexSongEdits, AStoredSevenChecksFourStarsAndThreeStarsStoreSix)
{
    plex.library().song(QStringLiteral("s1"))->userRating = 7;
    const SongEntity song = fetched(QStringLiteral("s1"));
    ASSERT_EQ(song.rating, 7);
    const QVariantList menu = actions.menuFor(song, false);
    EXPECT_TRUE(labelsOf(menu).contains(QStringLiteral("Mark as Played")));
    // Half of 7 is 3.5 stars, and the menu checks the next whole star above it, four.
    EXPECT_EQ(checkedRatings(menu), QStringList{QStringLiteral("★★★★")});

    // Three stars become 6 on the ten-point scale. A single reported value means that nothing was
    // rolled back.
    EXPECT_EQ(rate(song, starsOf(menu, QStringLiteral("★★★"))), QList<qint64>{6});
    EXPECT_EQ(sentRatings(), QStringList{QStringLiteral("6")});
    EXPECT_EQ(plex.library().song(QStringLiteral("s1"))->userRating, 6);
    EXPECT_EQ(lastToast(), QStringLiteral("Operation successful"));
    // Read back from the server, the song's menu checks what was chosen.
    EXPECT_EQ(checkedRatings(actions.menuFor(fetched(QStringLiteral("s1")), false)),
              QStringList{QStringLiteral("★★★")});
}

TEST_F(PlexSongEdits, ARefusedRatingGivesTheRowItsRatingBack)
{
    plex.library().song(QStringLiteral("s1"))->userRating = 7;
    const SongEntity song = fetched(QStringLiteral("s1"));
    // Set after the song was fetched and aimed at the rating path, so it hits the rating request.
    plex.media.answerNext(QStringLiteral("/:/rate"), 500);
    // 1.5 stars are shown at once as 3. When the server refuses, the row gets the former 7 back.
    EXPECT_EQ(rate(song, 1.5), (QList<qint64>{3, 7}));
    EXPECT_EQ(plex.library().song(QStringLiteral("s1"))->userRating, 7);
    EXPECT_EQ(lastToast(), QStringLiteral("Operation failed"));
    // Fetching again confirms that the server still has the old rating, so the row and the server
    // agree.
    EXPECT_EQ(fetched(QStringLiteral("s1")).rating, 7);
}

// Audio Station rates on five points and has no "mark as played".
class StationSongEdits : public SongEditsFixture {
protected:
    StationSongEdits() : station(test::FakeSubsonicLibrary::generated(1, 1, 2)) {}
    void SetUp() override
    {
        SongEditsFixture::SetUp();
        station.addUser(QStringLiteral("ann"), QStringLiteral("s3cret"));
        records = test::makeTestServer(MusicServerType::audioStation, QUrl(station.hostUrl()), ann());
        test::attachTestServer(registry, records);
        // A failed assertion in SetUp keeps the test body from running against a server without a
        // login.
        ASSERT_TRUE(test::awaitTask(records.config->api()->login()));
        station.clearRequests();
    }

    test::FakeAudioStationServer station;
};

TEST_F(StationSongEdits, TheMenuRatesOnFivePointsAndARefusalRollsBack)
{
    station.library().song(QStringLiteral("s1"))->userRating = 2;
    const SongEntity song = fetched(QStringLiteral("s1"));
    ASSERT_EQ(song.rating, 2);
    const QVariantList menu = actions.menuFor(song, false);
    EXPECT_FALSE(labelsOf(menu).contains(QStringLiteral("Mark as Played")));
    // The stored 2 checks two stars directly; the halving used for Plex does not apply here.
    EXPECT_EQ(checkedRatings(menu), QStringList{QStringLiteral("★★")});

    EXPECT_EQ(rate(song, starsOf(menu, QStringLiteral("★★★★"))), QList<qint64>{4});
    EXPECT_EQ(station.library().song(QStringLiteral("s1"))->userRating, 4);
    // The refused attempt below starts from this fresh copy. With the older one the rating to
    // return to would be 2 instead of 4.
    const SongEntity rated = fetched(QStringLiteral("s1"));
    EXPECT_EQ(checkedRatings(actions.menuFor(rated, false)), QStringList{QStringLiteral("★★★★")});

    // Set after the fetch above, so that the fetch cannot use up the prepared failure.
    station.interceptNext(QStringLiteral("/webapi/AudioStation/song.cgi"), test::FakeAudioStationServer::failure(105));
    // One star shows first, then the 4 carried by the fetched song comes back.
    EXPECT_EQ(rate(rated, 1.0), (QList<qint64>{1, 4}));
    EXPECT_EQ(station.library().song(QStringLiteral("s1"))->userRating, 4);
    EXPECT_EQ(lastToast(), QStringLiteral("Operation failed"));
}

// Emby and Jellyfin do not rate songs: their menu marks played and stars.
class MediaBrowserSongEdits : public SongEditsFixture, public ::testing::WithParamInterface<MusicServerType> {
protected:
    void SetUp() override
    {
        SongEditsFixture::SetUp();
        const test::FakeSubsonicLibrary library = test::FakeSubsonicLibrary::generated(1, 1, 2);
        // The first branch is converted to the base type explicitly, because pointers to the two
        // derived fakes do not convert to each other and the conditional needs one common type.
        server = GetParam() == MusicServerType::emby
                     ? std::unique_ptr<test::FakeMediaBrowserServer>(std::make_unique<test::FakeEmbyServer>(library))
                     : std::make_unique<test::FakeJellyfinServer>(library);
        server->addUser(QStringLiteral("ann"), QStringLiteral("s3cret"));
        records = test::makeTestServer(GetParam(), QUrl(server->hostUrl()), ann());
        test::attachTestServer(registry, records);
        ASSERT_TRUE(test::awaitTask(records.config->api()->login()));
        server->clearRequests();
    }

    std::unique_ptr<test::FakeMediaBrowserServer> server;
};

// Runs the test once for each kind and puts the kind's name into the test name. GoogleTest accepts
// letters, digits and underscores there and requires the names to differ.
INSTANTIATE_TEST_SUITE_P(Kinds, MediaBrowserSongEdits,
                         ::testing::Values(MusicServerType::emby, MusicServerType::jellyfin),
                         [](const ::testing::TestParamInfo<MusicServerType>& info) {
                             return serverTypeName(info.param).toStdString();
                         });

TEST_P(MediaBrowserSongEdits, TheMenuHasNoRatingItStarsOnTheServerAndCountsThePlay)
{
    // The client knows the song by the id used on the wire, while the fake's library keeps it
    // under "s1". Calls to the client therefore use this id, and checks on the fake use "s1".
    const QString wireId = server->wireId(QStringLiteral("s1"));
    const SongEntity song = fetched(wireId);
    // A song without plays is the starting point for the "Mark as Played" entry; further down, one
    // play is enough to remove it.
    ASSERT_EQ(song.playCount, 0);
    const QVariantList menu = actions.menuFor(song, false);
    EXPECT_TRUE(labelsOf(menu).contains(QStringLiteral("Mark as Played")));
    EXPECT_FALSE(labelsOf(menu).contains(QStringLiteral("Rating")));
    EXPECT_TRUE(labelsOf(menu).contains(QStringLiteral("Add to Favorites")));

    EXPECT_TRUE(test::awaitTask(actions.run(SongMenuAction::toggleFavorite, 0, song)));
    // The star is checked in the fake's library, so the action must have reached the server and
    // not just the local copy.
    EXPECT_TRUE(server->library().song(QStringLiteral("s1"))->starred.has_value());

    EXPECT_TRUE(test::awaitTask(actions.run(SongMenuAction::markPlayed, 0, song)));
    // Read from the database without asking the server, which shows that the play was counted in
    // the stored song as well.
    const std::optional<SongEntity> counted =
        test::awaitTask(SongQueries(database).querySongByServerItemId(records.config->id(), wireId));
    ASSERT_TRUE(counted.has_value());
    EXPECT_EQ(counted->playCount, 1);
    EXPECT_FALSE(labelsOf(actions.menuFor(*counted, false)).contains(QStringLiteral("Mark as Played")));
    // Read back, the song's menu offers to unstar it.
    const QStringList after = labelsOf(actions.menuFor(fetched(wireId), false));
    EXPECT_TRUE(after.contains(QStringLiteral("Remove from Favorites")));
}

} // namespace
