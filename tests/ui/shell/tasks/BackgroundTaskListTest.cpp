/*
 * Checks how BackgroundTaskListModel turns a list of tasks into a status line and numbered rows,
 * and how the QML line and panel act on it. The first test feeds lists to the bare model and
 * compares texts by role. The second clicks through a scene: the line opens the list, and a row
 * with a link closes the panel and moves the router.
 */
#include "ui/shell/tasks/BackgroundTaskListModel.h"

#include "core/text/Localization.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "QmlScreen.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

// Has detail whether it runs or waits. The last value is the link its row leads to.
BackgroundTask download(bool running, qint64 songs)
{
    BackgroundTask task{BackgroundTaskType::downloadAudio, true, running, songs, std::nullopt, QStringLiteral("/downloads")};
    return task;
}

// Counts as running, with no songs and no link. A label, where given, replaces the fixed text of
// the type.
BackgroundTask plain(BackgroundTaskType type, bool hasDetail = false, std::optional<QString> label = std::nullopt)
{
    return BackgroundTask{type, hasDetail, true, 0, std::move(label), std::nullopt};
}

// The expected texts are English, so the language is pinned for each test and handed back to the
// system afterwards.
class BackgroundTaskListTest : public ::testing::Test {
protected:
    BackgroundTaskListTest()
    {
        Localization::instance().setLanguageSource([] { return AppLanguage::en; });
        Localization::instance().refresh();
    }
    ~BackgroundTaskListTest() override
    {
        Localization::instance().setLanguageSource([] { return AppLanguage::system; });
        Localization::instance().refresh();
    }
};

QStringList rowTexts(const BackgroundTaskListModel& model, int role)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.data(model.index(row), role).toString();
    return texts;
}

TEST_F(BackgroundTaskListTest, StatusLineAndRowsPerTaskList)
{
    struct Case {
        const char* name;
        QList<BackgroundTask> tasks;
        QString statusLine;  // empty: no line
        // True when a task in the list has detail; loading data or connecting alone has none.
        bool opens;
        QStringList subtitles;
    };
    // Downloads get a row but no status line. Loading data is the reverse: it fills the line but
    // gets no row, so that case lists the connection alone. A sync pass shows up in both.
    const Case cases[] = {
        {"a running download only", {download(true, 12)}, {}, true, {"Downloading 12 songs"}},
        {"a queued download", {download(false, 3)}, {}, true, {"Not started downloading"}},
        {"data loading first", {plain(BackgroundTaskType::loadingData), plain(BackgroundTaskType::connectServer)},
         "Loading data...", false, {"Connecting to the server"}},
        {"the connection alone", {plain(BackgroundTaskType::connectServer)}, "Connecting to the server", false,
         {"Connecting to the server"}},
        {"a sync pass with its progress",
         {plain(BackgroundTaskType::loadingArtist, true, QStringLiteral("Syncing artist data (0)")), download(true, 1)},
         "Syncing artist data (0)", true, {"Syncing artist data (0)", "Downloading 1 songs"}},
        {"a sync pass without", {plain(BackgroundTaskType::loadingAlbum, true)}, "Getting album...", true,
         {"Getting album..."}},
        {"nothing", {}, {}, false, {}},
    };
    BackgroundTaskListModel model;
    // Watches the one model through all the cases, where the row count grows and shrinks, and
    // aborts if its signals do not fit its contents.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (const Case& c : cases) {
        model.setTasks(c.tasks);
        EXPECT_EQ(model.statusLineText(), c.statusLine) << c.name;
        EXPECT_EQ(model.statusLineShown(), !c.statusLine.isEmpty()) << c.name;
        EXPECT_EQ(model.opensTaskList(), c.opens) << c.name;
        EXPECT_EQ(rowTexts(model, BackgroundTaskListModel::SubtitleRole), c.subtitles) << c.name;
        QStringList titles;
        // Titles number the rows, not the tasks: the connection is the second task after the data
        // loading but still "Task 1".
        for (int n = 1; n <= c.subtitles.size(); ++n)
            titles << QStringLiteral("Task %1").arg(n);
        EXPECT_EQ(rowTexts(model, BackgroundTaskListModel::TitleRole), titles) << c.name;
    }
    // A queued download is not running but keeps its link.
    model.setTasks({download(false, 2)});
    EXPECT_FALSE(model.data(model.index(0), BackgroundTaskListModel::RunningRole).toBool());
    EXPECT_TRUE(model.data(model.index(0), BackgroundTaskListModel::HasLinkRole).toBool());
    EXPECT_EQ(model.linkOf(0), "/downloads");
}

TEST_F(BackgroundTaskListTest, TheLineOpensTheListWhoseDownloadRowLeadsToTheDownloads)
{
    ScopedFakeClock clock;
    QmlScreen screen(QSize(1000, 640));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import Vantelo
        Item {
            PanelLayer { controller: AppServices.pageShell.panels; anchors.fill: parent }
            BackgroundTaskStatusLine { width: 220 }
        })")) << screen.errors().toStdString();
    BackgroundTaskListModel& tasks = *screen.pageShell().backgroundTasks();

    tasks.setTasks({plain(BackgroundTaskType::connectServer)});
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("backgroundTaskStatusLine"))));
    // Time and events are moved on before the check, so a panel that was going to open would have
    // done so.
    clock->advance(std::chrono::milliseconds(PanelController::kHideMilliseconds));
    drainEvents();
    EXPECT_FALSE(screen.pageShell().panels()->present()) << "the connection alone opens nothing";

    // Three tasks but two rows, as loading data is left out of the list. The line takes its text
    // from the song pass, not from the data loading after it.
    tasks.setTasks({plain(BackgroundTaskType::loadingSong, true), plain(BackgroundTaskType::loadingData), download(true, 12)});
    EXPECT_EQ(screen.texts(QStringLiteral("backgroundTaskStatusText")), QStringList{"Getting song..."});
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("backgroundTaskStatusLine"))));
    clock->advance(std::chrono::milliseconds(PanelController::kHideMilliseconds));
    ASSERT_TRUE(waitUntil([&] { return screen.items(QStringLiteral("backgroundTaskRow")).size() == 2; }));
    EXPECT_EQ(screen.texts(QStringLiteral("backgroundTaskSubtitle")),
              (QStringList{"Getting song...", "Downloading 12 songs"}));

    // The sync row leads nowhere; the download row to the downloads page.
    ASSERT_TRUE(screen.click(screen.items(QStringLiteral("backgroundTaskRow")).at(0)));
    // This task has detail, which let the line open the list, but no link, so a click on its row
    // leaves the panel open.
    EXPECT_TRUE(screen.pageShell().panels()->visible());
    ASSERT_TRUE(screen.click(screen.items(QStringLiteral("backgroundTaskRow")).at(1)));
    EXPECT_FALSE(screen.pageShell().panels()->visible());
    EXPECT_EQ(screen.router().currentLocation(), "/downloads");

    // Once only the download is left the line takes no room.
    tasks.setTasks({download(true, 12)});
    EXPECT_EQ(screen.item(QStringLiteral("backgroundTaskStatusLine"))->height(), 0);
}

} // namespace
} // namespace vantelo::test
