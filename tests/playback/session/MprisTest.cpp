/*
 * Tests the player's MPRIS service over a D-Bus daemon started for the test, with one connection
 * for the service and another that acts as a second program. Calls from the client pass through
 * the service to the session handler and the controller and end in the scripted player's call
 * list. Changes come back as PropertiesChanged and Seeked signals, which SignalLog collects. Both
 * ends share one event loop, so calls are made asynchronously and the loop is kept running until
 * the reply is in. MPRIS counts time in microseconds, so 200 s appears as 200'000'000.
 */
#include "core/bus/AppEventBus.h"
#include "core/platform/Connectivity.h"
#include "core/time/Delay.h"
#include "playback/session/MediaSessionHandler.h"
#include "core/settings/SettingsSections.h"
#include "playback/session/MediaSessionStart.h"
#include "playback/session/MprisService.h"
#include "tests/playback/player/ScriptedPlayback.h"

#include "PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QUrl>

namespace vantelo::test {
namespace {

using namespace std::chrono_literals;

// Collects the player's signals as a second program on the bus sees them.
class SignalLog : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> changes;
    QList<qlonglong> seeks;

public slots:
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&)
    {
        // PropertiesChanged is one signal for all interfaces of the object, so changes outside the
        // player interface are left out here.
        if (interface == QLatin1String(MprisService::kPlayerInterface))
            changes << changed;
    }
    void onSeeked(qlonglong position) { seeks << position; }
};

class MprisTest : public ScriptedPlaybackFixture {
protected:
    void SetUp() override
    {
        ScriptedPlaybackFixture::SetUp();
        ASSERT_TRUE(bus.isUp()) << "dbus-daemon did not start";
        init();
        handler = startMediaSession(controller, playerEvents, appBus, nullptr);
        service = std::make_unique<MprisService>(*handler, controller, nullptr, [this] { ++raised; });
        ASSERT_TRUE(service->registerOn(bus.connect(QStringLiteral("player"))));
        // A connection of its own makes the client's messages travel over the bus like those of
        // another process.
        client = bus.connect(QStringLiteral("client"));
        ASSERT_TRUE(client.isConnected());
        // registerOn settles the service name, which differs when the plain one is taken, so
        // subscribing has to come after it. It also has to come before a test plays something, or
        // the first signals would be lost.
        for (const char* name : {"PropertiesChanged"})
            client.connect(service->serviceName(), MprisService::kObjectPath, "org.freedesktop.DBus.Properties",
                           QString::fromLatin1(name), &log, SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
        client.connect(service->serviceName(), MprisService::kObjectPath, MprisService::kPlayerInterface,
                       QStringLiteral("Seeked"), &log, SLOT(onSeeked(qlonglong)));
    }
    void TearDown() override
    {
        // The service was built on the handler and the handler on the fixture's controller, so
        // they are taken down in the opposite order, before the base fixture.
        service.reset();
        handler.reset();
        ScriptedPlaybackFixture::TearDown();
    }

    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(service->serviceName(), MprisService::kObjectPath, interface, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = client.asyncCall(message);
        waitUntil([&] { return pending.isFinished(); });
        // The reply can arrive before everything the request set off has run; the drain lets that
        // work finish before the test looks.
        drainEvents();
        return pending.reply();
    }
    QDBusMessage callPlayer(const QString& method, const QVariantList& arguments = {})
    {
        return call(QString::fromLatin1(MprisService::kPlayerInterface), method, arguments);
    }
    QVariantMap getAll()
    {
        const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"),
                                        {QString::fromLatin1(MprisService::kPlayerInterface)});
        // A reply that holds no map gives an empty one, so a failed read shows up as missing
        // properties in the test.
        return qdbus_cast<QVariantMap>(reply.arguments().value(0));
    }
    QVariantMap metadataOf(const QVariantMap& properties)
    {
        // A map nested in a variant arrives as a QDBusArgument that is still packed, and
        // qdbus_cast unpacks it.
        return qdbus_cast<QVariantMap>(properties.value(QStringLiteral("Metadata")));
    }

    // Declared first and so destroyed last: the daemon must outlive the client connection and the
    // service.
    PrivateBus bus;
    QDBusConnection client{QString()};
    SignalLog log;
    std::unique_ptr<MediaSessionHandler> handler;
    std::unique_ptr<MprisService> service;
    int raised = 0;
};

TEST_F(MprisTest, ASecondProgramControlsPlaybackAndReadsTheState)
{
    QList<QueueSong> songs = storeSongs({"a", "b"});
    songs[0].duration = 200s;
    play(songs);
    local.playing = true;
    local.length = 200s;
    awaitTask(controller.queryQueueSongFromDb(songs[0]));
    drainEvents();
    ASSERT_TRUE(waitUntil([&] { return !log.changes.isEmpty(); }));

    const QVariantMap properties = getAll();
    EXPECT_EQ(properties.value("PlaybackStatus"), QStringLiteral("Playing"));
    EXPECT_EQ(properties.value("LoopStatus"), QStringLiteral("Playlist"));
    EXPECT_EQ(properties.value("CanGoNext"), true);
    EXPECT_EQ(properties.value("MaximumRate"), 2.0);
    const QVariantMap metadata = metadataOf(properties);
    // MPRIS fixes the types too: an object path for the track id and a signed 64-bit number for
    // the length. Strict clients reject others, so the type is checked along with the value.
    EXPECT_EQ(metadata.value("mpris:trackid").userType(), qMetaTypeId<QDBusObjectPath>());
    // An object path allows letters, digits and underscores between its slashes. Writing the row
    // id as the hex of its UTF-8 bytes keeps any id within that set.
    EXPECT_EQ(metadata.value("mpris:trackid").value<QDBusObjectPath>().path(),
              QStringLiteral("/org/vantelo/track/") + songs[0].rowId.text().toUtf8().toHex());
    EXPECT_EQ(metadata.value("mpris:length").userType(), QMetaType::LongLong);
    EXPECT_EQ(metadata.value("mpris:length").toLongLong(), 200'000'000);
    EXPECT_EQ(metadata.value("xesam:title"), QStringLiteral("A"));
    EXPECT_EQ(metadata.value("xesam:artist"), QStringList{QStringLiteral("Artist")});
    EXPECT_EQ(metadata.value("vantelo:itemId"), QStringLiteral("a"));
    EXPECT_FALSE(metadata.contains("mpris:artUrl")) << "no cached cover, and never the server's address";

    local.calls.clear();
    EXPECT_EQ(callPlayer("PlayPause").type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitUntil([&] { return local.calls == QStringList{"pause"}; }));

    local.at = 50s;
    handler->publishPlaybackState();
    // SetPosition names the track it is meant for, and MPRIS has it ignored if that is not the
    // current one, so the service's own track id is passed. 120'000'000 microseconds are the
    // 0:02:00 seen by the player.
    callPlayer("SetPosition", {QVariant::fromValue(QDBusObjectPath(service->trackId())), qlonglong(120'000'000)});
    ASSERT_TRUE(waitUntil([&] { return !log.seeks.isEmpty(); }));
    EXPECT_EQ(local.calls.last(), "seek 0:02:00.000000");
    EXPECT_EQ(log.seeks.last(), 120'000'000);

    // Seek is relative, and 500 s is more than the whole 200 s song. From any position the step
    // back falls below 0, and the step forward further down passes the end.
    callPlayer("Seek", {qlonglong(-500'000'000)});
    ASSERT_TRUE(waitUntil([&] { return log.seeks.size() == 2; }));
    EXPECT_EQ(local.calls.last(), "seek 0:00:00.000000") << "below 0 seeks to the start";

    const QString trackBefore = service->trackId();
    callPlayer("Seek", {qlonglong(500'000'000)});
    ASSERT_TRUE(waitUntil([&] { return controller.currentSong()->rowId == songs[1].rowId; }))
        << "past the end goes to the next song";
    // The test announces the new song in the player's place, and the service then takes on the new
    // track id.
    playerEvents.publish(PlayerEvent::ofAudioInfo(*controller.currentSong()));
    ASSERT_TRUE(waitUntil([&] { return service->trackId() != trackBefore; }));

    // Cleared so that the Metadata change waited for below must come from this Next and not from
    // the earlier skip.
    log.changes.clear();
    callPlayer("Next");
    playerEvents.publish(PlayerEvent::ofAudioInfo(*controller.currentSong()));
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(log.changes.begin(), log.changes.end(),
                           [](const QVariantMap& changed) { return changed.contains("Metadata"); });
    }));
    // MPRIS leaves Position out of PropertiesChanged: clients work it out from the rate and learn
    // of jumps through Seeked.
    for (const QVariantMap& changed : log.changes)
        EXPECT_FALSE(changed.contains("Position")) << "Position is never announced";
    // Next from b, the last of two songs, wraps round to a.
    EXPECT_EQ(controller.currentSong()->rowId, songs[0].rowId);

    call(QString::fromLatin1(MprisService::kRootInterface), QStringLiteral("Raise"));
    EXPECT_EQ(raised, 1);
}

// The cover arrives after the song was announced: the song is announced again
// with it, and the bus then offers the cached copy, never the server's address.
TEST_F(MprisTest, ThePlayingSongsCoverIsFetchedAndOfferedAsItsCachedFile)
{
    const QString coverFile = QDir(dirs.root()).filePath(QStringLiteral("cover.png"));
    QFile file(coverFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG");
    file.close();
    QStringList asked;
    // The lookup answers once the test moves the clock on.
    controller.setCoverLookup([&](QueueSong song) -> QCoro::Task<SongCover> {
        // The coroutine keeps its by-value song in its own frame, so it stays valid while the
        // lookup is suspended.
        asked << song.title;
        co_await delayFor(1s);
        co_return SongCover{QStringLiteral("http://127.0.0.1:9/rest/getCoverArt?id=al-1&p=secret"), coverFile};
    });
    const QList<QueueSong> songs = storeSongs({"a", "b"});
    play(songs);
    drainEvents();
    // Just the playing song is looked up; b, waiting in the queue, is not asked for.
    ASSERT_EQ(asked, QStringList{"A"});
    EXPECT_FALSE(metadataOf(getAll()).contains("mpris:artUrl"));

    // Emptied before the clock moves, so a cover found in the log must come from the lookup that
    // finishes now.
    log.changes.clear();
    clock->advance(1s);
    // mpris:artUrl carries a URI, so the cached path is compared in its file URL form.
    const QString artUrl = QUrl::fromLocalFile(coverFile).toString();
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(log.changes.begin(), log.changes.end(), [&](const QVariantMap& changed) {
            return metadataOf(changed).value("mpris:artUrl") == artUrl;
        });
    }));
    // The property must agree with the signal, since a client that joins later reads just the
    // property.
    EXPECT_EQ(metadataOf(getAll()).value("mpris:artUrl"), artUrl);
    EXPECT_EQ(controller.currentSong()->coverImagePath, coverFile);
}

TEST_F(MprisTest, RateIsWritableAndAJumpOverOneSecondIsAnnounced)
{
    play(storeSongs({"a"}));
    local.playing = true;
    handler->publishPlaybackState();
    // Set takes its value as a D-Bus variant. The QDBusVariant wrapper gives the message that
    // signature; a bare 1.5 would be sent as a plain double.
    const QDBusMessage set = call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                                  {QString::fromLatin1(MprisService::kPlayerInterface), QStringLiteral("Rate"),
                                   QVariant::fromValue(QDBusVariant(1.5))});
    EXPECT_EQ(set.type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(waitUntil([&] { return local.calls.contains("rate 1.5"); }));

    // Counted from a start at 0, two seconds of playing lead to 2 s at rate 1.0 or 3 s at 1.5. A
    // position of 2.5 s is within one second of both, so no Seeked is due, while the 60 s set
    // afterwards is far off and must be announced.
    clock->advance(2s);
    local.at = 2s + 500ms; // where playing on would be
    handler->publishPlaybackState();
    drainEvents();
    EXPECT_TRUE(log.seeks.isEmpty());
    local.at = 60s;
    handler->publishPlaybackState();
    EXPECT_TRUE(waitUntil([&] { return log.seeks == QList<qlonglong>{60'000'000}; }));
}

TEST(MprisWithoutPlayer, RequestsGetAnErrorAndNoBusIsOnlyAWarning)
{
    // The parts are built by hand, without the fixture and its init(), so the controller has no
    // back end. Each object uses ones declared above it, and the reverse order of destruction
    // keeps those alive long enough.
    PrivateBus bus;
    ASSERT_TRUE(bus.isUp());
    AppEventBus appBus;
    ConnectivityState connectivity(appBus);
    PlayerEventStream events;
    SharedUiState sharedUiState;
    TempAppDirs dirs;
    LibraryDatabase database;
    SettingsSections sections;
    PlayerController controller(events, database, appBus, connectivity, sharedUiState, sections);
    auto handler = startMediaSession(controller, events, appBus, nullptr);

    MprisService offline(*handler, controller, nullptr, {});
    // No open connection has this name, so registering must report false and leave the program
    // running.
    EXPECT_FALSE(offline.registerOn(QDBusConnection(QStringLiteral("no bus"))));

    MprisService service(*handler, controller, nullptr, {});
    ASSERT_TRUE(service.registerOn(bus.connect(QStringLiteral("player"))));
    QDBusConnection client = bus.connect(QStringLiteral("client"));
    QDBusMessage message = QDBusMessage::createMethodCall(service.serviceName(), MprisService::kObjectPath,
                                                          MprisService::kPlayerInterface, QStringLiteral("Play"));
    QDBusPendingCall pending = client.asyncCall(message);
    ASSERT_TRUE(waitUntil([&] { return pending.isFinished(); }));
    // Play finds no back end, and that failure must reach the client as an error reply instead of
    // leaving it to wait for a timeout.
    EXPECT_TRUE(pending.isError());

    // A second player on the same bus takes the per-process name.
    MprisService second(*handler, controller, nullptr, {});
    ASSERT_TRUE(second.registerOn(bus.connect(QStringLiteral("second"))));
    EXPECT_EQ(service.serviceName(), QStringLiteral("org.mpris.MediaPlayer2.vantelo"));
    // Clients find players by the common org.mpris.MediaPlayer2 prefix, so the second one stays
    // visible under its longer name while the first keeps the plain one.
    EXPECT_TRUE(second.serviceName().startsWith(QStringLiteral("org.mpris.MediaPlayer2.vantelo.instance")));
}

} // namespace
} // namespace vantelo::test

#include "MprisTest.moc"
