/*
 * Exercises the download page's state holder against a real task table, event bus and toast
 * listener. Events are added to the holder, and the tests wait for the state that answers them,
 * then compare its fields with the stored rows. Task updates published on the bus reach the holder
 * the same way. The last tests cover the list model fed by the holder, the printed form of events,
 * and the step from a page state to a worker event.
 */
#include "library/downloads/DownloadBloc.h"
#include "app/outcome/ShowOutcome.h"
#include "library/downloads/DownloadTaskListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "DownloadFixture.h"

using namespace vantelo;
using namespace vantelo::test;

namespace {

// Starts each test with three queued songs already loaded, and keeps each state the holder emits
// from the moment it is listened to.
class DownloadPageHolder : public DownloadFixture {
protected:
    void SetUp() override
    {
        DownloadFixture::SetUp();
        for (const QString& id : {QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3")}) {
            // Moves the fake clock on so that no two songs are queued at the same instant.
            fakeClock->advance(std::chrono::milliseconds(5));
            queue({addSong(id)});
        }
        holder = std::make_unique<DownloadBloc>(database, registry, bus);
        // The application's listener shows the outcomes the holder publishes.
        outcomes = std::make_unique<OutcomeListener>(bus);
        // The holder is also the context of its own listener, so the subscription ends with it.
        holder->listen(holder.get(), [this](const DownloadState& state) { states << state; });
        holder->add(LoadDownloadTaskEvent{});
        ASSERT_TRUE(waitFor<DownloadTaskFetched>());
        // A copy of the tasks as first loaded. It does not follow later changes, so tests use
        // fields() for the present list.
        tasks = fields().tasks;
        ASSERT_EQ(tasks.size(), 3);
    }
    void TearDown() override
    {
        // The holder works on the fixture's database, registry and bus, so it goes before they are
        // torn down.
        holder.reset();
        DownloadFixture::TearDown();
    }

    const DownloadStateFields& fields() const { return downloadFields(holder->state()); }
    // Waits for a state of type S that arrives after this call. States already in the list are
    // skipped, so an earlier one of the same type cannot satisfy the wait.
    template<typename S>
    bool waitFor()
    {
        const qsizetype seen = states.size();
        return waitUntil([&] {
            for (qsizetype i = seen; i < states.size(); ++i) {
                if (std::holds_alternative<S>(states[i]))
                    return true;
            }
            return false;
        });
    }
    // Reads the table itself, to show that a change reached storage and not just the page's state.
    QList<DownloadStatus> storedStatuses()
    {
        QList<DownloadStatus> all;
        for (const DownloadTask& task : rows())
            all << task.status;
        return all;
    }
    static QList<DownloadStatus> statusesOf(const QList<DownloadTask>& list)
    {
        QList<DownloadStatus> all;
        for (const DownloadTask& task : list)
            all << task.status;
        return all;
    }

    std::unique_ptr<DownloadBloc> holder;
    std::unique_ptr<OutcomeListener> outcomes;
    QList<DownloadState> states;
    QList<DownloadTask> tasks;
};

TEST_F(DownloadPageHolder, ProgressOnTheBusBecomesTheCurrentTaskAndOnlyCompletionReloads)
{
    // A task the list does not contain: it must become the current task without being added to the
    // list.
    DownloadTask stranger = tasks.first();
    stranger.id = QStringLiteral("not-listed");
    stranger.status = DownloadStatus::downloading;
    stranger.downloadedBytes = 10;
    bus.publishEvent(stranger);
    ASSERT_TRUE(waitFor<DownloadTaskUpdated>());
    EXPECT_EQ(fields().currentTask, stranger);
    EXPECT_EQ(fields().tasks, tasks);

    // Removes the row behind the holder's back. Its list keeps showing three until it reads the
    // table again, so a drop to two reveals a reload.
    awaitTask(DownloadTaskTable(database).deleteDownloadTask(tasks.first().id));
    for (const DownloadStatus status : {DownloadStatus::pending, DownloadStatus::paused, DownloadStatus::failed}) {
        DownloadTask update = tasks.first();
        update.status = status;
        holder->add(UpdateCurrentDownloadTaskEvent{update});
        EXPECT_EQ(fields().tasks.size(), 3);
    }
    DownloadTask done = tasks.first();
    done.status = DownloadStatus::completed;
    // Completion triggers that reload: the list falls from three to two, while the finished task
    // stays current although its row is gone.
    holder->add(UpdateCurrentDownloadTaskEvent{done});
    ASSERT_TRUE(waitFor<DownloadTaskFetched>());
    EXPECT_EQ(fields().tasks.size(), 2);
    EXPECT_EQ(fields().currentTask, done);
}

// A toggle without a task acts on the whole list. Three pending tasks all become paused; with one
// failed and two paused, the next toggle makes all three pending.
TEST_F(DownloadPageHolder, ToggleAllPausesWhileAnythingWaitsElseResumesPausedAndFailed)
{
    holder->add(UpdateCurrentDownloadTaskEvent{tasks.first()});
    holder->add(ToggleDownloadTaskEvent{});
    ASSERT_TRUE(waitFor<DownloadTaskCancelled>());
    EXPECT_FALSE(fields().currentTask);
    EXPECT_EQ(statusesOf(fields().tasks), QList<DownloadStatus>(3, DownloadStatus::paused));
    EXPECT_EQ(storedStatuses(), QList<DownloadStatus>(3, DownloadStatus::paused));

    // The interrupted transfer wrote failed over its pause.
    DownloadTask failed = rows().first();
    failed.status = DownloadStatus::failed;
    // Written straight to the table, so the holder's own list still says paused when the second
    // toggle arrives.
    awaitTask(DownloadTaskTable(database).updateDownloadTask(failed));
    holder->add(ToggleDownloadTaskEvent{});
    ASSERT_TRUE(waitFor<DownloadTaskCompleted>());
    EXPECT_EQ(statusesOf(fields().tasks), QList<DownloadStatus>(3, DownloadStatus::pending));
    EXPECT_EQ(storedStatuses(), QList<DownloadStatus>(3, DownloadStatus::pending));
}

// Pausing another task still yields the cancelled state but keeps the current task; pausing the
// current one clears it.
TEST_F(DownloadPageHolder, ToggleOneTaskKeepsTheCurrentTaskUnlessItIsTheOnePaused)
{
    DownloadTask current = tasks[0];
    current.status = DownloadStatus::downloading;
    holder->add(UpdateCurrentDownloadTaskEvent{current});

    holder->add(ToggleDownloadTaskEvent{tasks[1]});
    ASSERT_TRUE(waitFor<DownloadTaskCancelled>());
    EXPECT_EQ(fields().currentTask, current);
    EXPECT_EQ(statusesOf(fields().tasks),
              (QList<DownloadStatus>{DownloadStatus::pending, DownloadStatus::paused, DownloadStatus::pending}));

    holder->add(ToggleDownloadTaskEvent{current});
    ASSERT_TRUE(waitFor<DownloadTaskCancelled>());
    EXPECT_FALSE(fields().currentTask);

    // Taken from the present state, where this task is paused; the copy in tasks still says
    // pending and would ask for a pause.
    holder->add(ToggleDownloadTaskEvent{fields().tasks[1]});
    ASSERT_TRUE(waitFor<DownloadTaskCompleted>());
    EXPECT_EQ(fields().tasks[1].status, DownloadStatus::pending);
}

// The state tells the two deletions apart: removing a task that is not current ends in completed,
// and removing the current one ends in cancelled with no current task.
TEST_F(DownloadPageHolder, DeletingTheCurrentTaskCancelsAnyOtherRestarts)
{
    holder->add(UpdateCurrentDownloadTaskEvent{tasks[0]});
    holder->add(DeleteDownloadTaskEvent{tasks[1]});
    ASSERT_TRUE(waitFor<DownloadTaskCompleted>());
    EXPECT_EQ(fields().currentTask, tasks[0]);
    EXPECT_EQ(fields().tasks, (QList<DownloadTask>{tasks[0], tasks[2]}));

    holder->add(DeleteDownloadTaskEvent{tasks[0]});
    ASSERT_TRUE(waitFor<DownloadTaskCancelled>());
    EXPECT_FALSE(fields().currentTask);
    EXPECT_EQ(fields().tasks, QList<DownloadTask>{tasks[2]});
    EXPECT_EQ(rows(), QList<DownloadTask>{tasks[2]});
}

TEST_F(DownloadPageHolder, CancelAllDeletesTheCurrentServersRowsAndListsTheOthersLeft)
{
    SongEntity foreign = storedSong(QStringLiteral("x1"), QStringLiteral("Foreign"));
    foreign.serverId = QStringLiteral("another-server");
    // Built again after the server id changes, because the next line and the final check use the
    // resulting rowId.
    foreign = buildSongModel(foreign);
    foreign.localSong = LocalSong{foreign.rowId};
    store({foreign});
    queue({foreign});
    // Loads again so the list includes the foreign task before everything is cancelled.
    holder->add(LoadDownloadTaskEvent{});
    ASSERT_TRUE(waitFor<DownloadTaskFetched>());

    // Without a task this cancels all: three rows of the current server go, and the foreign one
    // stays both in the table and on the page.
    holder->add(DeleteDownloadTaskEvent{});
    ASSERT_TRUE(waitFor<DownloadTaskCancelled>());
    ASSERT_EQ(fields().tasks.size(), 1);
    EXPECT_EQ(fields().tasks.first().id, foreign.rowId);
    EXPECT_EQ(rows(), fields().tasks);
}

TEST_F(DownloadPageHolder, AnEmptyListOrNoServerOnlyToasts)
{
    // With the device detached, a cancel of all tasks must toast and leave the three rows in
    // place.
    registry.detachClientDevice();
    holder->add(DeleteDownloadTaskEvent{});
    ASSERT_TRUE(waitUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts().last().second, QStringLiteral("No download task"));
    EXPECT_EQ(rows().size(), 3);

    // Deleting by task still works while detached, which is how the list is emptied here.
    for (const DownloadTask& task : tasks)
        holder->add(DeleteDownloadTaskEvent{task});
    ASSERT_TRUE(waitUntil([&] { return fields().tasks.isEmpty(); }));
    // Counted once the list is empty, so that the toggle can be shown to add a toast but no state.
    const qsizetype before = states.size();
    holder->add(ToggleDownloadTaskEvent{});
    ASSERT_TRUE(waitUntil([&] { return toasts().size() == 2; }));
    EXPECT_EQ(toasts().last().second, QStringLiteral("No download task"));
    EXPECT_EQ(states.size(), before);
}

TEST_F(DownloadPageHolder, AProgressReportRedrawsOneRowOfTheListModel)
{
    DownloadTaskListModel model;
    // Checks the model's signals and indexes throughout the test and aborts the run at the first
    // inconsistency.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.follow(*holder);
    ASSERT_EQ(model.rowCount(), 3);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    DownloadTask progress = tasks[1];
    progress.status = DownloadStatus::downloading;
    // 1 of 4 bytes gives the 25.00% expected below.
    progress.downloadedBytes = 1;
    progress.totalBytes = 4;
    bus.publishEvent(progress);
    ASSERT_TRUE(waitUntil([&] { return changed.size() == 1; }));
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(model.data(model.index(1), DownloadTaskListModel::StatusTextRole).toString(),
              QStringLiteral("Downloading 25.00%"));
    // The number shown counts from one, so row 1 reads 2.
    EXPECT_EQ(model.data(model.index(1), DownloadTaskListModel::NumberRole).toInt(), 2);
    EXPECT_EQ(reset.size(), 0);

    // A removal changes the list itself, so the model resets once and falls to two rows, unlike
    // the progress report, which touched one row.
    holder->add(DeleteDownloadTaskEvent{tasks[2]});
    ASSERT_TRUE(waitUntil([&] { return reset.size() == 1; }));
    EXPECT_EQ(model.rowCount(), 2);
}

// The task's printed form leaves out the query value of its download address. Events that carry a
// task embed that same text, so it stays out of theirs too.
TEST(DownloadEvents, PrintTheirTask)
{
    DownloadTask task;
    task.id = QStringLiteral("k1");
    task.downloadUrl = QStringLiteral("http://h/rest/stream?t=secret");
    const QString printedTask = printed(task);
    EXPECT_FALSE(printedTask.contains(QStringLiteral("secret")));
    EXPECT_EQ(printed(DownloadEvent{ToggleDownloadTaskEvent{task}}),
              QStringLiteral("ToggleDownloadTaskEvent { task: ") + printedTask + QStringLiteral(" }"));
    EXPECT_EQ(printed(DownloadEvent{DeleteDownloadTaskEvent{}}), QStringLiteral("DeleteDownloadTaskEvent { task: null }"));
    EXPECT_EQ(printed(DownloadEvent{UpdateCurrentDownloadTaskEvent{task}}),
              QStringLiteral("UpdateCurrentDownloadTaskEvent { task: ") + printedTask + QStringLiteral(" }"));
    EXPECT_EQ(printed(DownloadEvent{LoadDownloadTaskEvent{}}), QStringLiteral("LoadDownloadTaskEvent"));
    EXPECT_EQ(printed(DownloadState{DownloadTaskCancelled{}}), QStringLiteral("DownloadTaskCancelled"));
}

// Of the four states sent through, two produce an event: cancelled sends the cancel, and completed
// sends the start. Fetched and updated send nothing, so a reload or progress report does not
// disturb the worker.
TEST(DownloadPageState, CancelledStopsTheWorkerAndCompletedStartsIt)
{
    QList<BackgroundTaskEvent> sent;
    const BackgroundTaskSink sink = [&](BackgroundTaskEvent event) { sent << event; };
    onDownloadStateChanged(DownloadTaskFetched{}, sink);
    onDownloadStateChanged(DownloadTaskUpdated{}, sink);
    onDownloadStateChanged(DownloadTaskCancelled{}, sink);
    onDownloadStateChanged(DownloadTaskCompleted{}, sink);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(std::holds_alternative<CancelDownloadAudioEvent>(sent[0]));
    ASSERT_TRUE(std::holds_alternative<StartDownloadAudioEvent>(sent[1]));
    // A start from the page continues with the tasks already queued and does not ask for the
    // playlist check.
    EXPECT_FALSE(std::get<StartDownloadAudioEvent>(sent[1]).checkDownloadPlaylist);
}

} // namespace
