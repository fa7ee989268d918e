/*
 * Drives the download manager page and the download settings dialog with clicks and keys, over the
 * fixture's worker, task table and event bus. Results are checked on both sides: in the texts and
 * items on screen, and in the task table, the settings or the events kept in `sent`. The screens
 * catch up with changes through the event loop, so the tests poll with waitUntil wherever an
 * effect may come later. Songs are queued before the page is loaded, while the dialog gets its
 * songs through its model and queues them only on request.
 */
#include "DownloadScreenFixture.h"
#include "tests/ui/support/TestSettings.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;

namespace {

class DownloadPageScreen : public DownloadScreenFixture {
protected:
    // In the order of the table's rows, so it can be compared with a list of expected states.
    QList<DownloadStatus> storedStatuses()
    {
        QList<DownloadStatus> all;
        for (const DownloadTask& task : rows())
            all << task.status;
        return all;
    }
    // "s1:pending s2:paused …", by song id, from the table.
    QString statusesBySong()
    {
        QStringList all;
        for (const DownloadTask& task : rows()) {
            // Indexed by the number of the status, so the names must stay in the order of the
            // DownloadStatus values.
            const char* names[] = {"pending", "downloading", "paused", "failed", "completed"};
            all << task.title.section(u'_', 0, 0) + u':' + QString::fromLatin1(names[int(task.status)]);
        }
        // Sorted by song id, which makes the result independent of the order of the rows.
        all.sort();
        return all.join(u' ');
    }
    // True if at least one event of type E has been sent since the fixture was set up; other
    // events before or after it do not matter.
    template<typename E>
    bool sentOne() const
    {
        return std::any_of(sent.begin(), sent.end(),
                           [](const BackgroundTaskEvent& event) { return std::holds_alternative<E>(event); });
    }
    // Task titles are the files' base names: the song id, "_" and a random part.
    static QStringList songIdsShown(QmlScreen& screen)
    {
        QStringList ids;
        for (const QString& title : screen.texts(QStringLiteral("downloadTaskTitle")))
            ids << title.section(u'_', 0, 0);
        return ids;
    }
    // Delivers the press straight to the item and returns after it was handled, so a test can
    // check a property such as currentIndex at once. No release follows.
    static void sendKey(QQuickItem* target, Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
    }
    bool showsRows(QmlScreen& screen, int count)
    {
        return waitUntil([&] { return screen.items(QStringLiteral("downloadTaskRow")).size() == count; });
    }
};

TEST_F(DownloadPageScreen, TheRowInTransferShowsTheWorkersProgressAndTheOthersTheirStatus)
{
    queueThreeSongs();
    QmlScreen screen;
    ASSERT_TRUE(loadPage(screen)) << screen.errors().toStdString();
    ASSERT_TRUE(showsRows(screen, 3));
    EXPECT_EQ(screen.texts(QStringLiteral("downloadTaskNumber")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(songIdsShown(screen), (QStringList{"s1", "s2", "s3"}));
    EXPECT_EQ(screen.item(QStringLiteral("pageTitle"))->property("text").toString(), QStringLiteral("Download Manage"));

    // A copy of the second task. Its progress is only published on the bus, so the page has to
    // match the report to the right row by itself.
    const DownloadTask second = rows().at(1);
    struct Case {
        const char* name;
        qint64 received;
        qint64 total;
        const char* shown;
    };
    // A total of 0 with nothing received reads as transcoding, 1024 of 4096 bytes gives 25.00%,
    // and a total of -1 leaves only the amount, 1500 bytes as 1.50 KB.
    const Case cases[] = {
        {"no size yet while the server transcodes", 0, 0, "Server is transcoding..."},
        {"a quarter of a stated length", 1024, 4096, "Downloading 25.00%"},
        {"no stated length", 1500, -1, "Downloading 1.50 KB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        publishProgress(second, c.received, c.total);
        // The neighbours must keep their stored status, which shows that the progress reached the
        // middle row alone.
        const QStringList expected{"Pending", QString::fromUtf8(c.shown), "Pending"};
        EXPECT_TRUE(waitUntil([&] { return screen.texts(QStringLiteral("downloadTaskStatus")) == expected; }))
            << screen.texts(QStringLiteral("downloadTaskStatus")).join(u'|').toStdString();
    }
}

TEST_F(DownloadPageScreen, AnEmptyQueueShowsItsText)
{
    QmlScreen screen;
    ASSERT_TRUE(loadPage(screen)) << screen.errors().toStdString();
    // The text is awaited first; the row check after it then looks at a page that has settled.
    EXPECT_TRUE(waitUntil([&] { return screen.texts(QStringLiteral("emptyText")) == QStringList{"No download task"}; }));
    EXPECT_TRUE(screen.items(QStringLiteral("downloadTaskRow")).isEmpty());
}

TEST_F(DownloadPageScreen, PauseAllAndStartAllSendTheSameToggleAndTheListDecides)
{
    queueThreeSongs();
    QmlScreen screen;
    ASSERT_TRUE(loadPage(screen)) << screen.errors().toStdString();
    ASSERT_TRUE(showsRows(screen, 3));
    const QList<DownloadStatus> paused(3, DownloadStatus::paused);
    const QList<DownloadStatus> pending(3, DownloadStatus::pending);

    // Pending rows: "Start All" pauses them, as "Pause All" would.
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("startAllButton"))));
    ASSERT_TRUE(waitUntil([&] { return storedStatuses() == paused; }));
    // The table is ahead of the page, so the labels get a wait of their own.
    EXPECT_TRUE(waitUntil([&] {
        return screen.texts(QStringLiteral("downloadTaskStatus")) == QStringList(3, QStringLiteral("Paused"));
    }));
    EXPECT_TRUE(sentOne<CancelDownloadAudioEvent>());

    // Nothing waits: "Pause All" resumes them and the worker is started.
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("pauseAllButton"))));
    ASSERT_TRUE(waitUntil([&] { return storedStatuses() == pending; }));
    // Awaited, because the start event may follow only after the rows have been written.
    EXPECT_TRUE(waitUntil([&] { return sentOne<StartDownloadAudioEvent>(); }));
}

TEST_F(DownloadPageScreen, KeysAndTheDeleteButtonActOnTheirRow)
{
    queueThreeSongs();
    QmlScreen screen;
    ASSERT_TRUE(loadPage(screen)) << screen.errors().toStdString();
    ASSERT_TRUE(showsRows(screen, 3));
    QQuickItem* list = screen.item(QStringLiteral("downloadTaskList"));
    list->forceActiveFocus();

    // Moves from the first row to index 1, which is s2; the two keys after it act on that row.
    sendKey(list, Qt::Key_Down);
    EXPECT_EQ(list->property("currentIndex").toInt(), 1);
    sendKey(list, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return statusesBySong() == "s1:pending s2:paused s3:pending"; }))
        << statusesBySong().toStdString();

    sendKey(list, Qt::Key_Delete);
    ASSERT_TRUE(showsRows(screen, 2));
    EXPECT_EQ(songIdsShown(screen), (QStringList{"s1", "s3"}));

    // Belongs to the first row, so s1 goes and s3 remains, wherever the keys had left the current
    // row.
    ASSERT_TRUE(screen.click(screen.items(QStringLiteral("deleteTaskButton")).value(0)));
    ASSERT_TRUE(showsRows(screen, 1));
    EXPECT_EQ(songIdsShown(screen), QStringList{"s3"});
    // Confirms that the tasks are gone from the table too and not just from the list.
    EXPECT_EQ(rows().size(), 1);
}

class DownloadDialogScreen : public DownloadScreenFixture {
protected:
    // Returns every marked label, so a dialog that marks two options at once would not pass for
    // one with a single choice.
    QStringList checkedOptions(QmlScreen& screen)
    {
        QStringList checked;
        for (QQuickItem* option : screen.items(QStringLiteral("qualityOption")))
            if (option->property("checked").toBool())
                checked << option->property("text").toString();
        return checked;
    }
};

TEST_F(DownloadDialogScreen, OffersTheQualitiesInRankOrderWithOnlyTheStoredOneMarked)
{
    // Set before the model and the dialog exist, so that they open with it.
    sections.transform.get().lastDownloadAudioQuality = AudioQuality::unknown;
    const auto model = dialogModel();
    QmlScreen screen;
    ASSERT_TRUE(loadDialog(screen, *model)) << screen.errors().toStdString();
    EXPECT_EQ(screen.texts(QStringLiteral("qualityOption")),
              (QStringList{"Lossless (No transcoding)", "Very High (320K)", "High (256K)", "Standard (192K)",
                           "Low (128K)"}));
    EXPECT_TRUE(checkedOptions(screen).isEmpty()) << "a stored unknown quality marks nothing";

    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("qualityOption"), QStringLiteral("High (256K)"))));
    // The choice is stored on the click itself, without waiting for the download to be started.
    EXPECT_EQ(sections.transform.get().lastDownloadAudioQuality, AudioQuality::higher);
    EXPECT_TRUE(waitUntil([&] { return checkedOptions(screen) == QStringList{"High (256K)"}; }));
}

TEST_F(DownloadDialogScreen, TheChooserStartsAtTheShownFolderAndACancelKeepsIt)
{
    const QString chosen = QDir(dirs.root()).filePath(QStringLiteral("chosen"));
    QDir().mkpath(chosen);
    const auto model = dialogModel();
    QmlScreen screen;
    ASSERT_TRUE(loadDialog(screen, *model)) << screen.errors().toStdString();
    // Looked up as a plain child object, because the chooser is not one of the visual items that
    // the screen helper searches.
    QObject* chooser = screen.root()->findChild<QObject*>(QStringLiteral("folderChooser"));
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(screen.item(QStringLiteral("downloadLocation"))->property("text").toString(), folder);

    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("changeLocationButton"))));
    EXPECT_EQ(chooser->property("title").toString(), QStringLiteral("Select download location"));
    // The chooser works with URLs and the settings with local paths, hence the conversion here and
    // in the answer below.
    EXPECT_EQ(chooser->property("currentFolder").toUrl(), QUrl::fromLocalFile(folder));
    // The user's answer, as the chooser reports it.
    ASSERT_TRUE(QMetaObject::invokeMethod(chooser, "rejected"));
    ASSERT_TRUE(waitUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts().last(), std::make_pair(ToastKind::error, QStringLiteral("No download location selected")));
    // After a cancel there is an error toast, but the stored folder is untouched.
    EXPECT_EQ(sections.transform.get().lastDownloadPath, folder);

    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("changeLocationButton"))));
    // The selection has to be in place before the accepted signal, since that is when the dialog
    // picks it up.
    ASSERT_TRUE(chooser->setProperty("selectedFolder", QUrl::fromLocalFile(chosen)));
    ASSERT_TRUE(QMetaObject::invokeMethod(chooser, "accepted"));
    EXPECT_TRUE(waitUntil([&] {
        return screen.item(QStringLiteral("downloadLocation"))->property("text").toString() == chosen;
    }));
    EXPECT_EQ(sections.transform.get().lastDownloadPath, chosen);
}

TEST_F(DownloadDialogScreen, StartDownloadQueuesTheSongsAndAsksToBeClosed)
{
    const auto model = dialogModel({addSong(QStringLiteral("s1")), addSong(QStringLiteral("s2"))});
    QmlScreen screen;
    ASSERT_TRUE(loadDialog(screen, *model)) << screen.errors().toStdString();
    // The signal is declared in QML and has no C++ member to point to, so it is named as text. The
    // spy must be attached before the click to catch it.
    QSignalSpy closing(screen.root(), SIGNAL(closeRequested()));
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("startDownloadButton"))));
    ASSERT_TRUE(waitUntil([&] { return closing.size() == 1; }));
    // Read without a wait: both songs have to be queued by the time the dialog asks to be closed.
    EXPECT_EQ(rows().size(), 2);
    EXPECT_TRUE(std::holds_alternative<StartDownloadAudioEvent>(sent.value(0)));
}

} // namespace
