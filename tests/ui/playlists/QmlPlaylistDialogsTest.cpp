/*
 * Runs the playlist dialogs against a small real QML frame. A test starts an ask as a running
 * task, then plays the user's part by clicking the panel, pressing a key, or handing dialogs() the
 * path a file dialog would have picked, and reads the task's result. The frame is bound to the
 * same page shell that dialogs() comes from, so C++ calls and QML meet in one object. Panels hide
 * on the fake clock, so a test moves it on with settle(), while file answers are read after
 * draining events.
 */
#include "ui/playlists/QmlPlaylistDialogs.h"

#include "library/playlists/PlaylistFileFlows.h"
#include "model/records/Song.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "QmlScreen.h"
#include "RunningTask.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

// Both elements get the same panels object, so a panel the host asks for is shown by this layer.
const QByteArray kHostFrame = R"(
    import QtQuick
    import Vantelo
    Item {
        PanelLayer { controller: AppServices.pageShell.panels }
        PlaylistDialogHost { dialogs: AppServices.pageShell.playlistDialogs; panels: AppServices.pageShell.panels }
    })";

class QmlPlaylistDialogsTest : public ::testing::Test {
protected:
    // EXPECT, because gtest's ASSERT macros cannot be used in a constructor; after a failed load
    // the test body still runs.
    QmlPlaylistDialogsTest() : screen(QSize(800, 600))
    {
        EXPECT_TRUE(screen.loadData(kHostFrame)) << screen.errors().toStdString();
    }

    QmlPlaylistDialogs& dialogs() { return *screen.pageShell().playlistDialogs(); }
    // Searches the QObject tree below the root by objectName; nullptr when nothing matches.
    QObject* fileDialog(const char* name) { return screen.root()->findChild<QObject*>(QString::fromUtf8(name)); }
    // The answer has three values: true for Continue, false for Cancel, and none when the dialog
    // is dismissed or replaced by another ask.
    test::RunningTask<std::optional<bool>> askInfo()
    {
        return test::RunningTask<std::optional<bool>>(
            dialogs().askInfo(QStringLiteral("Info"), QStringLiteral("Sync first"), QStringLiteral("Continue"),
                              QStringLiteral("Cancel")));
    }
    // Lets the panel of the last ask finish hiding.
    void settle() { clock->advance(200ms); }

    // Members are built in this order and destroyed in reverse, so the folders and the fake clock
    // exist before the screen and outlast it.
    test::TempAppDirs dirs;
    test::ScopedFakeClock clock;
    test::QmlScreen screen;
};

} // namespace

TEST_F(QmlPlaylistDialogsTest, InfoDialogAnswersWithTheButtonOrNoneWhenDismissed)
{
    struct Case {
        const char* name;
        // Takes the screen as a parameter so that the table's lambdas need no capture.
        std::function<void(test::QmlScreen&)> act;
        std::optional<bool> expected;
    };
    const Case cases[] = {
        {"confirm", [](test::QmlScreen& s) { s.click(s.item(QStringLiteral("confirmButton"))); }, true},
        {"cancel", [](test::QmlScreen& s) { s.click(s.item(QStringLiteral("cancelButton"))); }, false},
        {"escape", [](test::QmlScreen& s) { s.pressKey(Qt::Key_Escape); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RunningTask<std::optional<bool>> asked = askInfo();
        QQuickItem* dialog = screen.item(QStringLiteral("playlistInfoDialog"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(screen.texts(QStringLiteral("confirmTitle")), QStringList{"Info"});
        EXPECT_EQ(screen.item(QStringLiteral("confirmMessage"))->property("text").toString(), "Sync first");
        EXPECT_EQ(screen.item(QStringLiteral("confirmButton"))->property("text").toString(), "Continue");
        EXPECT_FALSE(asked.done());
        c.act(screen);
        // No drainEvents() comes before this check: the answer must be there once the click or key
        // press has returned.
        ASSERT_TRUE(asked.done());
        EXPECT_EQ(asked.result(), c.expected);
        // The next round looks up the same object names, so this round's panel has to be gone
        // first.
        settle();
    }
}

TEST_F(QmlPlaylistDialogsTest, ANewAskAnswersTheOpenOneWithNone)
{
    test::RunningTask<std::optional<bool>> first = askInfo();
    test::RunningTask<std::optional<QString>> second(
        dialogs().saveFile(QStringLiteral("Export Playlist"), QStringLiteral("Mix.txt"), {QStringLiteral("txt")}));
    test::drainEvents();
    ASSERT_TRUE(first.done());
    EXPECT_EQ(first.result(), std::nullopt);
    EXPECT_FALSE(second.done());
    // The replaced message panel closing late does not answer the new ask.
    settle();
    EXPECT_FALSE(second.done());
    // Stands in for the user's choice in the save dialog; the task must turn the file URL into a
    // plain local path.
    dialogs().savePathChosen(QUrl::fromLocalFile(QStringLiteral("/tmp/Mix.txt")));
    test::drainEvents();
    ASSERT_TRUE(second.done());
    EXPECT_EQ(second.result(), QStringLiteral("/tmp/Mix.txt"));
}

TEST_F(QmlPlaylistDialogsTest, OpenDialogShowsTheExtensionsAndTheChosenFileIsRead)
{
    const QString path = QDir(dirs.root()).filePath(QStringLiteral("list.m3u8"));
    QFile file(path);
    // Opened without text translation and closed before the ask, so the reader finds exactly these
    // 8 bytes on disk.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#EXTM3U\n");
    file.close();

    test::RunningTask<std::optional<ChosenFile>> opened(
        dialogs().openFile(QStringLiteral("Import Playlist"), {QStringLiteral("m3u"), QStringLiteral("m3u8")}));
    test::drainEvents();
    QObject* dialog = fileDialog("playlistOpenDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->property("visible").toBool());
    EXPECT_EQ(dialog->property("title").toString(), "Import Playlist");
    // Both extensions share one filter entry instead of getting one each.
    EXPECT_EQ(dialog->property("nameFilters").toStringList(), QStringList{"M3U (*.m3u *.m3u8)"});
    dialogs().fileChosen(QUrl::fromLocalFile(path));
    test::drainEvents();
    ASSERT_TRUE(opened.done());
    // Fatal on purpose, since the next lines dereference the optional.
    ASSERT_TRUE(opened.result().has_value());
    EXPECT_EQ(opened.result()->name, "list.m3u8");
    EXPECT_EQ(opened.result()->content, "#EXTM3U\n");
    // The answer went in through fileChosen() and not through the dialog, so the dialog is closed
    // by hand before the next ask.
    QMetaObject::invokeMethod(dialog, "close");

    // A file that cannot be read, and a dialog rejected, answer none.
    test::RunningTask<std::optional<ChosenFile>> missing(dialogs().openFile(QStringLiteral("Import Playlist"), {}));
    dialogs().fileChosen(QUrl::fromLocalFile(QDir(dirs.root()).filePath(QStringLiteral("gone.txt"))));
    test::drainEvents();
    ASSERT_TRUE(missing.done());
    EXPECT_FALSE(missing.result().has_value());
    test::RunningTask<std::optional<ChosenFile>> rejected(dialogs().openFile(QStringLiteral("Import Playlist"), {}));
    // This time the answer starts in the QML dialog itself, which covers the path from its
    // rejection to the waiting task.
    QMetaObject::invokeMethod(fileDialog("playlistOpenDialog"), "reject");
    test::drainEvents();
    ASSERT_TRUE(rejected.done());
    EXPECT_FALSE(rejected.result().has_value());
}

TEST_F(QmlPlaylistDialogsTest, ExportAsksTheFormatInThePanelAndWritesTheChosenPath)
{
    Song song;
    song.title = QStringLiteral("AC-DC, live");
    song.artists = {QStringLiteral("X"), QStringLiteral("Y")};
    // The coroutine takes what it needs as parameters, which are kept in its frame. Captures would
    // live in the temporary lambda, which is gone by the time the task resumes.
    test::RunningTask<int> exported([](QmlPlaylistDialogs& dialogs, QList<Song> songs) -> QCoro::Task<int> {
        co_await exportPlaylist(dialogs, QStringLiteral("Best/Of"), songs);
        co_return 0;
    }(dialogs(), {song}));

    // In the format panel the cancel button is the second choice, labelled .txt, so clicking it
    // picks a format and does not end the export.
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("cancelButton"), QStringLiteral(".txt"))));
    settle();
    test::drainEvents();
    QObject* save = fileDialog("playlistSaveDialog");
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->property("visible").toBool());
    EXPECT_EQ(save->property("defaultSuffix").toString(), "txt");
    EXPECT_EQ(save->property("selectedFile").toUrl().fileName(), dialogs().suggestedName());
    // The playlist is called "Best/Of"; a slash left in the suggestion would be read as a folder
    // separator.
    EXPECT_FALSE(dialogs().suggestedName().contains(QLatin1Char('/')));

    const QString path = QDir(dirs.root()).filePath(QStringLiteral("out.txt"));
    dialogs().savePathChosen(QUrl::fromLocalFile(path));
    test::drainEvents();
    ASSERT_TRUE(exported.done());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // One song gives one line without a trailing newline: the title, " - ", then the artists X and
    // Y joined by a slash. The hyphen and comma inside the title stay as they are.
    EXPECT_EQ(QString::fromUtf8(written.readAll()), "AC-DC, live - X/Y");
}
