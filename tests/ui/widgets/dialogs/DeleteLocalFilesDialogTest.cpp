/*
 * Tests the dialog that deletes local song files: its wording, its optional checkbox and the
 * deletion itself. Each test writes small files into a temporary music folder, builds a model over
 * those songs and loads the dialog's QML with that model as a property. Confirming runs the
 * deletion asynchronously, so the outcome is awaited through its toast.
 */
#include "ui/widgets/dialogs/DeleteLocalFilesModel.h"

#include "core/settings/TransformSettings.h"

#include "QmlScreen.h"
#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/ui/support/TestSettings.h"

#include <QFile>

using namespace vantelo;

namespace {

class DeleteLocalFilesDialogTest : public test::LibraryOpsFixture {
protected:
    test::TestSettings settings;

    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        settings.sections.transform.set(TransformSettings{});
        // Opening a file for writing does not create missing folders, so the music folder has to
        // exist before songWithFile() is called.
        QDir(dirs.root()).mkpath(QStringLiteral("music"));
    }
    // Creates an empty file that matches the song. The stored path is relative to the music
    // folder, the same folder the model is given, so the model can find the file.
    SongEntity songWithFile(const QString& id, bool canDelete)
    {
        SongEntity song = storedSong(id, QStringLiteral("Title ") + id);
        song.canDelete = canDelete;
        song.localSong->cachedFilePath = id + QStringLiteral(".mp3");
        QFile file(QDir(folders.musicFolder).filePath(*song.localSong->cachedFilePath));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return song;
    }
    // The model is passed by address and stays owned by the test.
    bool show(DeleteLocalFilesModel& model)
    {
        return screen.load(QStringLiteral("ui/songs/DeleteLocalFilesDialog.qml"),
                           {{QStringLiteral("deletion"), QVariant::fromValue<QObject*>(&model)}});
    }

    SongFileFolders folders{QDir(dirs.root()).filePath(QStringLiteral("music")),
                            QDir(dirs.root()).filePath(QStringLiteral("cache"))};
    test::QmlScreen screen{bus};
};

TEST_F(DeleteLocalFilesDialogTest, AsksByTitleOrCountAndOffersTheServerOnlyWhenItMayDelete)
{
    // Building this table already writes the files. s1 is written twice, which just truncates it
    // again.
    const struct {
        const char* name;
        QList<SongEntity> songs;
        QString message;
        bool checkbox;
    } cases[] = {
        {"one song", {songWithFile("s1", false)}, QStringLiteral("Are you sure you want to delete the local file: Title s1?"), false},
        {"several, one deletable", {songWithFile("s1", false), songWithFile("s2", true)},
         QStringLiteral("Are you sure you want to delete 2 local files?"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteLocalFilesModel model(registry, database, c.songs, folders, bus, nullptr);
        ASSERT_TRUE(show(model)) << screen.errors().toStdString();
        EXPECT_EQ(screen.item(QStringLiteral("confirmMessage"))->property("text").toString(), c.message);
        // One deletable song among several is enough for the checkbox to appear.
        EXPECT_EQ(screen.item(QStringLiteral("confirmCheckbox"))->isVisible(), c.checkbox);
    }
}

TEST_F(DeleteLocalFilesDialogTest, ConfirmingDeletesTheFilesUnderTheOverlayAndShowsTheOutcome)
{
    const SongEntity song = songWithFile(QStringLiteral("s1"), false);
    store({song});
    DeleteLocalFilesModel model(registry, database, {song}, folders, bus, nullptr);
    ASSERT_TRUE(show(model)) << screen.errors().toStdString();
    // Each change of the overlay, with the number of toasts shown by then.
    QList<std::pair<bool, int>> overlay;
    ToastCenter& center = ToastCenter::instance();
    // Connected before the click, so the opening of the overlay is recorded too.
    QObject::connect(&center, &ToastCenter::loadingChanged, &screen.window(),
                     [&] { overlay.append({center.loadingVisible(), center.count()}); });
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("confirmButton"))));
    ASSERT_TRUE(test::waitUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts().last(), std::pair(ToastKind::success, QStringLiteral("Delete Success")));
    // Opened for the deletion and closed before its toast.
    EXPECT_EQ(overlay, (QList<std::pair<bool, int>>{{true, 0}, {false, 0}}));
    // The file itself is gone from the disk, beyond what the toast claims.
    EXPECT_FALSE(QFile::exists(QDir(folders.musicFolder).filePath(QStringLiteral("s1.mp3"))));
}

} // namespace
