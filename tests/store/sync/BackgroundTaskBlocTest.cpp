/*
 * Drives the BackgroundTaskBloc with events and checks the task list, the state class and the side
 * effects that follow: host checks, line changes, synchronisations and downloads. Events enter
 * either directly through holder->add or from outside, through the bus and the connectivity state,
 * and the fixture's listener counts the checks that finish. Time stands still on a fake clock, so
 * delays and limits pass only when a test advances it. What arrives over the bus needs the event
 * loop, so tests drain it before they claim that nothing happened.
 */
#include "core/bus/AppEventBus.h"
#include "core/platform/Connectivity.h"
#include "model/events/AppEvents.h"
#include "server/core/addresses/HostChangeNotice.h"
#include "store/download/AudioDownloadRunner.h"
#include "store/sync/BackgroundTaskBloc.h"
#include "store/sync/SyncProgressLabels.h"

#include "FakeClock.h"
#include "FakeHttpServer.h"
#include "SyncFixture.h"

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

// Stands in for the download worker: it counts the calls and returns at once, without touching the
// running flag of its base class. A test that needs a worker in progress sets running itself.
class FakeDownloads : public AudioDownloadRunner {
public:
    using AudioDownloadRunner::AudioDownloadRunner;
    // What countDownloadTasks answers; tests change it to make the queue look empty or filled.
    qint64 queued = 0;
    int workerStarts = 0;
    int autoDownloads = 0;

    QCoro::Task<qint64> countDownloadTasks() override { co_return queued; }
    QCoro::Task<> downloadNextTask(BackgroundTaskSink) override
    {
        ++workerStarts;
        co_return;
    }
    QCoro::Task<> autoDownloadFavorites(BackgroundTaskSink) override
    {
        ++autoDownloads;
        co_return;
    }
};

// A Jellyfin server with a main and a backup line on loopback fakes; only
// the lines given a ping route pass the host check.
class BackgroundTasks : public test::SyncFixture {
protected:
    // Set in the constructor, so the kind is in place before SyncFixture::SetUp runs.
    BackgroundTasks() { serverKind = MusicServerType::jellyfin; }

    void SetUp() override
    {
        SyncFixture::SetUp();
        kMain = mainLine.url(QStringLiteral("/"));
        kBackup = backupLine.url(QStringLiteral("/"));
        server->hosts.first().url = kMain;
        HostInfo backup;
        backup.url = kBackup;
        server->hosts.append(backup);
        // The main line gets no ping route here, so it fails the host check unless a test adds
        // one.
        backupLine.route("GET", QStringLiteral("/System/Ping"), test::FakeReply::text("ok"));
        // Passes a line change of the client on to the bus, the way by which the bloc learns of it
        // and updates useBakHost.
        records.device->onHostChange = [this](const HostChangeNotice& notice) {
            bus.publishEvent(ServerHostChangedEvent{notice.isFirst});
        };
        holder = std::make_unique<BackgroundTaskBloc>(downloads, runner, registry, bus, connectivity);
        // ConnectServerTaskFinished is a passing state: by the time a test looks, the bloc may
        // have moved on to BackgroundTaskUpdated. Counting it in a listener is what makes a
        // finished check visible.
        holder->listen(holder.get(), [this](const BackgroundTaskState& state) {
            if (std::holds_alternative<ConnectServerTaskFinished>(state))
                ++hostChecks;
        });
        // Tests start with a network present. The event is drained here so that it cannot arrive
        // in the middle of a test and mix with the connectivity changes made there.
        connectivity.publish({ConnectivityResult::ethernet});
        test::drainEvents();
    }
    void TearDown() override
    {
        // The bloc holds on to the runner, registry, bus and downloads, so it has to go before the
        // base fixture takes its parts down.
        holder.reset();
        SyncFixture::TearDown();
    }

    const BackgroundTaskFields& fields() const { return fieldsOf(holder->state()); }
    // The class name is the text before the first space: "SyncServerDataTaskFinished { tasks: ..."
    // gives "SyncServerDataTaskFinished".
    QString stateName() const { return printed(holder->state()).section(QLatin1Char(' '), 0, 0); }
    QList<BackgroundTaskType> taskTypes() const
    {
        QList<BackgroundTaskType> types;
        for (const BackgroundTask& task : fields().tasks)
            types << task.type;
        return types;
    }
    void checkHosts(bool force, bool autoSwitch = false)
    {
        holder->add(StartOfflineModeCheckEvent{force, autoSwitch});
        // A check refused by the time limit never sets connecting, so the wait then ends at once.
        // Callers tell the two cases apart by hostChecks or by the pings.
        ASSERT_TRUE(test::waitUntil([this] { return !holder->hostCheckState().connecting; }));
    }

    test::ScopedFakeClock clock;
    // The bus is declared before the connectivity state built on it, and the bloc last of all, so
    // destruction runs in the reverse, workable order.
    AppEventBus bus;
    ConnectivityState connectivity{bus};
    test::FakeHttpServer mainLine;
    test::FakeHttpServer backupLine;
    QString kMain;
    QString kBackup;
    FakeDownloads downloads{database};
    int hostChecks = 0; // checks that ran to their end (the keep-alive pings too)
    std::unique_ptr<BackgroundTaskBloc> holder;
};

} // namespace

TEST_F(BackgroundTasks, TheListHoldsOneTaskPerKindNewestFirst)
{
    using T = BackgroundTaskType;
    holder->add(AddBackgroundTaskEvent{connectServerTask()});
    holder->add(AddBackgroundTaskEvent{syncPassTask(T::loadingSong, QStringLiteral("a"))});
    holder->add(AddBackgroundTaskEvent{BackgroundTask{T::downloadAudio, true, false, 3, {}, QStringLiteral("/downloads")}});
    holder->add(AddBackgroundTaskEvent{syncPassTask(T::loadingSong, QStringLiteral("b"))});
    // The second loadingSong entry replaced the first and moved to the front, while connectServer,
    // added first, ends up last. The download count of 3 comes from the pendingCount of the
    // download entry.
    EXPECT_EQ(taskTypes(), (QList<T>{T::loadingSong, T::downloadAudio, T::connectServer}));
    EXPECT_EQ(fields().tasks.first().progressLabel, QStringLiteral("b"));
    EXPECT_EQ(fields().downloadCount, 3);
    EXPECT_EQ(stateName(), QStringLiteral("BackgroundTaskUpdated"));

    holder->add(RemoveBackgroundTaskEvent{T::downloadAudio});
    EXPECT_EQ(fields().downloadCount, 0);
    EXPECT_EQ(stateName(), QStringLiteral("BackgroundTaskUpdated"));
    holder->add(RemoveBackgroundTaskEvent{T::connectServer});
    EXPECT_EQ(stateName(), QStringLiteral("ConnectServerTaskFinished"));
    // The loadingSong entry is still listed here, yet it does not count as pending; the
    // dataSyncTask added next does.
    EXPECT_FALSE(isBackgroundTaskPending(holder->state()));
    holder->add(AddBackgroundTaskEvent{dataSyncTask()});
    EXPECT_TRUE(isBackgroundTaskPending(holder->state()));
    holder->add(RemoveBackgroundTaskEvent{T::loadingData});
    holder->add(RemoveBackgroundTaskEvent{T::loadingData});
    EXPECT_EQ(stateName(), QStringLiteral("SyncServerDataTaskFinished")) << "a kind not listed still picks the class";
    EXPECT_EQ(printed(holder->state()),
              QStringLiteral("SyncServerDataTaskFinished { tasks: [BackgroundTask { type: BackgroundTaskType.loadingSong, "
                             "hasDetail: true, inProgress: true, pendingCount: 0, progressLabel: b, targetRoute: null }], "
                             "downloadCount: 0, downloadProgress: 0, useBakHost: false }"));

    holder->add(CancelServerDataSyncEvent{});
    EXPECT_EQ(stateName(), QStringLiteral("SyncServerDataTaskCanceled"));
}

TEST_F(BackgroundTasks, ACancelOfOneServersSyncIsAnsweredEvenWithNoSyncRunning)
{
    // A restart (another library used) waits for this answer before it connects anew.
    holder->add(AddBackgroundTaskEvent{connectServerTask()});
    holder->add(RemoveBackgroundTaskEvent{BackgroundTaskType::connectServer});
    ASSERT_EQ(stateName(), QStringLiteral("ConnectServerTaskFinished"));
    holder->add(CancelServerDataSyncEvent{QStringLiteral("server-without-a-sync")});
    EXPECT_EQ(stateName(), QStringLiteral("SyncServerDataTaskCanceled"));
}

TEST_F(BackgroundTasks, OnlyTheEndOfTheDataSyncIsPublishedAsTheSyncsEnd)
{
    using T = BackgroundTaskType;
    // Counts the bus events that announce the end of a synchronisation. Removing loadingSong,
    // connectServer or downloadAudio must leave it at 0, and only removing loadingData may raise
    // it.
    int ended = 0;
    BusSubscription subscription =
        bus.eventsOfType<LibrarySyncEndedEvent>().listen(holder.get(), [&](const LibrarySyncEndedEvent&) { ++ended; });
    holder->add(AddBackgroundTaskEvent{dataSyncTask()});
    holder->add(AddBackgroundTaskEvent{syncPassTask(T::loadingSong, QStringLiteral("a"))});
    for (const T type : {T::loadingSong, T::connectServer, T::downloadAudio})
        holder->add(RemoveBackgroundTaskEvent{type});
    test::drainEvents();
    EXPECT_EQ(ended, 0) << "a pass or another task ending is not the sync's end";
    holder->add(RemoveBackgroundTaskEvent{T::loadingData});
    ASSERT_TRUE(test::waitUntil([&] { return ended == 1; }));
    // The handler refers to the local counter, while the bloc it is tied to lives until TearDown,
    // so the subscription ends before the counter does.
    subscription.cancel();
}

TEST_F(BackgroundTasks, UnforcedHostChecksRunOncePer720Seconds)
{
    checkHosts(false);
    EXPECT_EQ(library.pinged, QStringList{kMain});
    EXPECT_EQ(hostChecks, 1);
    EXPECT_EQ(stateName(), QStringLiteral("BackgroundTaskUpdated"));
    EXPECT_TRUE(fields().tasks.isEmpty());

    // The limit is counted from the check at time 0: at 719 seconds a new one is refused, at 720
    // it runs. The forced check that follows comes at the same instant and still runs.
    clock->advance(719s);
    checkHosts(false);
    EXPECT_EQ(hostChecks, 1);
    clock->advance(1s);
    checkHosts(false);
    EXPECT_EQ(hostChecks, 2);
    checkHosts(true);
    EXPECT_EQ(hostChecks, 3) << "a forced check ignores the limit";
}

TEST_F(BackgroundTasks, AForcedCheckRunsAlongsideOneInProgress)
{
    // On the fake clock a ping delay of 2 seconds keeps the check open until the test advances the
    // time, which gives room to start others meanwhile.
    library.pingDelay = 2s;
    holder->add(StartOfflineModeCheckEvent{false, false});
    ASSERT_TRUE(holder->hostCheckState().connecting);
    EXPECT_EQ(taskTypes(), QList<BackgroundTaskType>{BackgroundTaskType::connectServer});
    holder->add(StartOfflineModeCheckEvent{false, false});
    EXPECT_EQ(library.pinged.size(), 1);
    EXPECT_TRUE(log.text().contains(QStringLiteral("正在连接服务器，跳过检测")));

    holder->add(StartOfflineModeCheckEvent{true, false});
    EXPECT_EQ(library.pinged.size(), 2);
    clock->advance(2s);
    ASSERT_TRUE(test::waitUntil([this] { return !holder->hostCheckState().connecting; }));
    // Both checks share the single connectServer entry, since the list holds one per kind; it is
    // gone once neither is connecting.
    EXPECT_TRUE(fields().tasks.isEmpty());
}

TEST_F(BackgroundTasks, ACancelledCheckLeavesItsTaskUntilTheNextCheckEnds)
{
    library.pingDelay = 2s;
    holder->add(StartOfflineModeCheckEvent{false, false});
    holder->add(CancelOfflineModeCheckEvent{});
    clock->advance(2s);
    test::drainEvents();
    EXPECT_EQ(taskTypes(), QList<BackgroundTaskType>{BackgroundTaskType::connectServer});
    library.pingDelay.reset();
    // Only 2 of the 720 seconds have passed, yet this unforced check must run to its end and take
    // the entry away: a cancelled check does not use up the limit.
    checkHosts(false);
    EXPECT_TRUE(fields().tasks.isEmpty());
}

TEST_F(BackgroundTasks, WithoutServerOrNetworkTheCheckEndsAtOnce)
{
    // An empty list means no network. The check then ends without a ping, and the state still
    // reaches BackgroundTaskUpdated.
    connectivity.publish({});
    test::drainEvents();
    checkHosts(true);
    EXPECT_TRUE(library.pinged.isEmpty());
    EXPECT_EQ(stateName(), QStringLiteral("BackgroundTaskUpdated"));
    EXPECT_TRUE(log.text().contains(QStringLiteral("当前无网络连接")));

    registry.detachClientDevice();
    // The loadingData entry is there to show that the list is left as it was: without a server no
    // connectServer entry joins it, not even for a forced check.
    holder->add(AddBackgroundTaskEvent{dataSyncTask()});
    checkHosts(true);
    EXPECT_EQ(taskTypes(), QList<BackgroundTaskType>{BackgroundTaskType::loadingData}) << "no connect task";
    EXPECT_TRUE(log.text().contains(QStringLiteral("未检测到已配置的媒体服务器")));
}

TEST_F(BackgroundTasks, WifiReturnsToTheMainLineBeforeItsForcedCheck)
{
    mainLine.route("GET", QStringLiteral("/System/Ping"), test::FakeReply::text("ok"));
    // Puts the client on the backup line by hand. The event is needed as well, because the state's
    // useBakHost follows the notice and not the index.
    client().currentHostIndex = 1;
    holder->add(OnHostChangedEvent{false});
    ASSERT_TRUE(fields().useBakHost);

    connectivity.publish({ConnectivityResult::wifi});
    ASSERT_TRUE(test::waitUntil([this] { return !fields().useBakHost && !library.pinged.isEmpty(); }));
    EXPECT_EQ(client().currentHostIndex, 0);
    EXPECT_EQ(library.pinged.first(), kMain);
    EXPECT_TRUE(backupLine.requests().isEmpty()) << "the main line answered its own test";
    EXPECT_FALSE(records.device->cellular);
    EXPECT_TRUE(log.text().contains(QStringLiteral("当前网络连接类型：WiFi")));

    // The same type again starts nothing.
    library.pinged.clear();
    connectivity.publish({ConnectivityResult::wifi});
    test::drainEvents();
    EXPECT_TRUE(library.pinged.isEmpty());
}

TEST_F(BackgroundTasks, AFailingMainLineOnMobileMovesToTheBackupLine)
{
    // The main line has no ping route in this test, so its check fails and the backup line, which
    // answers, becomes host 1.
    connectivity.publish({ConnectivityResult::mobile});
    ASSERT_TRUE(test::waitUntil([this] { return fields().useBakHost && !holder->hostCheckState().connecting; }));
    EXPECT_EQ(client().currentHostIndex, 1);
    EXPECT_TRUE(records.device->cellular);
    EXPECT_TRUE(log.text().contains(QStringLiteral("当前网络连接类型：移动网络")));
    EXPECT_TRUE(fields().tasks.isEmpty());
}

TEST_F(BackgroundTasks, OnlyAReturnToTheForegroundStartsACheck)
{
    bus.publishEvent(AppLifecycleChangedEvent{QStringLiteral("AppLifecycleState.paused")});
    // Draining first gives the paused event its chance to start a check, without which the empty
    // ping list would prove nothing.
    test::drainEvents();
    EXPECT_TRUE(library.pinged.isEmpty());
    bus.publishEvent(AppLifecycleChangedEvent{QStringLiteral("AppLifecycleState.resumed")});
    ASSERT_TRUE(test::waitUntil([this] { return !library.pinged.isEmpty(); }));

    bus.publishEvent(ServerHostChangedEvent{false});
    ASSERT_TRUE(test::waitUntil([this] { return fields().useBakHost; }));
}

TEST_F(BackgroundTasks, ASynchronisationListsItsTasksAndLeavesTheListEmpty)
{
    fillLibrary(600);
    QList<QList<BackgroundTaskType>> seen;
    // The task list is short-lived during a run, so each state's kinds are recorded and searched
    // afterwards for a pass listed in front of loadingData.
    holder->listen(holder.get(), [&](const BackgroundTaskState&) { seen << taskTypes(); });
    holder->add(StartServerDataSyncEvent{false, nullptr});
    ASSERT_TRUE(test::waitUntil([this] { return stateName() == QStringLiteral("SyncServerDataTaskFinished"); }));
    EXPECT_EQ(count("song"), 600);
    EXPECT_TRUE(fields().tasks.isEmpty());
    using T = BackgroundTaskType;
    EXPECT_TRUE(seen.contains(QList<T>{T::loadingSong, T::loadingData}));
    EXPECT_TRUE(seen.contains(QList<T>{T::loadingArtist, T::loadingData}));
}

TEST_F(BackgroundTasks, DownloadsStartOnceAndACancelKeepsAQueuedEntry)
{
    using T = BackgroundTaskType;
    // With nothing queued the state is updated but no worker starts.
    holder->add(StartDownloadAudioEvent{false});
    ASSERT_TRUE(test::waitUntil([this] { return stateName() == QStringLiteral("BackgroundTaskUpdated"); }));
    EXPECT_EQ(downloads.workerStarts, 0);

    downloads.queued = 3;
    holder->add(StartDownloadAudioEvent{false});
    ASSERT_TRUE(test::waitUntil([this] { return downloads.workerStarts == 1; }));
    EXPECT_EQ(fields().tasks, (QList<BackgroundTask>{BackgroundTask{T::downloadAudio, true, false, 3, std::nullopt,
                                                                    QStringLiteral("/downloads")}}));
    EXPECT_EQ(fields().downloadCount, 3);

    // Pretends that a worker loop is active. A further start then only marks the entry as in
    // progress and leaves workerStarts at 1.
    downloads.running = true;
    holder->add(StartDownloadAudioEvent{false});
    ASSERT_TRUE(test::waitUntil([this] { return fields().tasks.value(0).inProgress; }));
    EXPECT_EQ(downloads.workerStarts, 1) << "one worker loop at a time";

    // Taken before the cancellation, because the runner swaps tokens: this one must turn
    // cancelled, while the one handed out afterwards is fresh and lets later downloads run.
    const DownloadCancelToken token = downloads.cancelToken();
    holder->add(CancelDownloadAudioEvent{});
    test::drainEvents();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_FALSE(downloads.cancelToken().isCancelled());
    EXPECT_FALSE(downloads.running);
    EXPECT_EQ(taskTypes(), QList<T>{T::downloadAudio}) << "rows remain, the entry stays as it was";
    EXPECT_TRUE(fields().tasks.first().inProgress);

    // Once the queue is empty too, the same cancellation removes the entry that it kept while 3
    // rows were waiting.
    downloads.queued = 0;
    holder->add(CancelDownloadAudioEvent{});
    ASSERT_TRUE(test::waitUntil([this] { return fields().tasks.isEmpty(); }));

    holder->add(StartDownloadAudioEvent{true});
    ASSERT_TRUE(test::waitUntil([this] { return downloads.autoDownloads == 1; }));
}

TEST_F(BackgroundTasks, ThePanelOpensOnlyForTasksWithTheirOwnProgress)
{
    int opened = 0;
    const auto open = [&] { openBackgroundTasks(*holder, [&] { ++opened; }); };
    open();
    holder->add(AddBackgroundTaskEvent{connectServerTask()});
    holder->add(AddBackgroundTaskEvent{dataSyncTask()});
    // Neither the connect entry nor the data sync entry opens the panel, alone or together; the
    // loadingAlbum pass added below does.
    open();
    EXPECT_EQ(opened, 0);
    holder->add(AddBackgroundTaskEvent{
        syncPassTask(BackgroundTaskType::loadingAlbum, syncProgressLabel(BackgroundTaskType::loadingAlbum, 0))});
    open();
    EXPECT_EQ(opened, 1);
}
