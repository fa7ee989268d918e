/*
 * Checks the storage page against real files in the test's cache folders. Tests write files of
 * known sizes, open the page, wait until its model is no longer busy, and then compare the
 * figures, the files left on disk and the stored cache folder. The model works through the
 * AudioCacheTrim and the database handed to the services in SetUp(), and a callback tells it which
 * song is playing. File work ends in a new scan, so reading the usage or pressing the next button
 * has to wait for settled(). One test without the fixture covers the rounding of the chart's
 * percentages.
 */
#include "core/storage/CachePaths.h"
#include "core/text/ToastCenter.h"
#include "store/cache/AudioCacheTrim.h"
#include "store/db/SongQueries.h"
#include "ui/settings/StorageSettingsModel.h"
#include "ui/settings/StorageShares.h"

#include "EventLoop.h"
#include "SettingsPagesFixture.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickWindow>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

class StorageSettingsPageTest : public SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        // The callback reads the member at each call, so a test can name the playing song after
        // SetUp() and the next clean still sees it.
        services->setStorage(&trim, &database, [this] { return playing; });
        loadPages();
    }

    // Creates the folder if needed and writes a file of exactly `size` bytes, so expected sums can
    // be added up by hand. The file is closed when the local QFile goes out of scope, so its full
    // size is on disk once the path is returned. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    static QString put(const QString& folder, const QString& name, qint64 size)
    {
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        return path;
    }
    StorageSettingsModel* openPage()
    {
        EXPECT_TRUE(screen.router().go(QStringLiteral("/settings/storage")));
        // The page item may not exist as soon as the route changes, so the lookup of its model
        // waits for it.
        EXPECT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("storageSettingsPage")) != nullptr; }));
        return screen.item(QStringLiteral("storageSettingsPage"))->findChild<StorageSettingsModel*>();
    }
    QString shown(const char* name) const { return screen.item(QString::fromLatin1(name))->property("text").toString(); }
    // Emits the button's clicked signal directly instead of sending a mouse event. That would get
    // past a disabled button, so the enabled state is tested by hand, and false means that the
    // button is missing or disabled. Visibility is not looked at.
    bool press(const char* name)
    {
        QQuickItem* button = screen.item(QString::fromLatin1(name));
        if (!button || !button->isEnabled())
            return false;
        QMetaObject::invokeMethod(button, "clicked");
        return true;
    }
    // Waits for the page's file work and the scan after it.
    static bool settled(StorageSettingsModel* model)
    {
        return waitUntil([&] { return !model->busy(); });
    }

    // Built from the fixture's settings, which exist by then because a base class is constructed
    // before the members of the derived one.
    AudioCacheTrim trim{settings.transform};
    // Empty means that no song is playing. The value is a song id without file extension.
    std::optional<QString> playing;
};

// The first two shares are rounded up and the third takes what is left. With 332, 334 and 334 of
// 1000, 33.2 and 33.4 both become 34, which leaves 32. With 505 and 495, 50.5 becomes 51 and the
// second share is held to the remaining 49. An empty cache counts wholly as other, so the chart
// still adds up to 100.
TEST(StorageShares, WholePercentagesAlwaysAddUpToAHundred)
{
    struct Case {
        StorageUsage usage;
        StorageShares shares;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 100}},
        {{332, 334, 334}, {34, 34, 32}},
        {{505, 495, 0}, {51, 49, 0}}, // rounding up both would leave -1
        {{9, 0, 91}, {9, 0, 91}},
        {{10, 0, 90}, {10, 0, 90}},
        {{0, 0, 5}, {0, 0, 100}},
    };
    for (const Case& c : cases) {
        // Names the failing row by its three sizes, as the loop runs the same check for all of
        // them.
        SCOPED_TRACE(testing::Message() << c.usage.audio << "/" << c.usage.metadata << "/" << c.usage.other);
        EXPECT_EQ(storageShares(c.usage), c.shares);
    }
}

TEST_F(StorageSettingsPageTest, HeldFiguresShowFirstThenTheScanAndTheChartLabelsFromTenPercent)
{
    put(CachePaths::defaultSongCacheDir(), QStringLiteral("subsonic_s_a.mp3"), 999);
    // Measured while only the audio file exists, so the held figures are 999, 0 and 0. The files
    // written after this are known only to a later scan.
    awaitTask(trim.measureStorageUsage());
    put(CachePaths::metadataCacheDir(), QStringLiteral("subsonic_cover.jpg"), 1500);
    put(QDir(CachePaths::cacheRoot()).filePath(QStringLiteral("logs")), QStringLiteral("vantelo.log"), 9000);
    // A model of its own, apart from the page, is given the services and never told to scan, so it
    // can show only what was held.
    StorageSettingsModel held;
    held.setServices(&*services);
    EXPECT_EQ(held.audioSize(), QStringLiteral("999.00 B")) << "the held figures, before any scan";
    EXPECT_EQ(held.metadataSize(), QStringLiteral("0 B"));

    StorageSettingsModel* model = openPage();
    ASSERT_TRUE(model);
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(shown("storageAudioSize"), QStringLiteral("999.00 B"));
    // Sizes are shown in steps of 1000, not 1024: 1500 bytes read 1.50 KB, while 999 bytes are
    // still shown in bytes.
    EXPECT_EQ(shown("storageMetadataSize"), QStringLiteral("1.50 KB"));
    EXPECT_EQ(shown("storageOtherSize"), QStringLiteral("9.00 KB"));
    EXPECT_EQ(trim.storageUsage(), (StorageUsage{999, 1500, 9000})) << "the scan is held for the next opening";
    const QVariantList sections = model->chartSections();
    ASSERT_EQ(sections.size(), 3);
    // The total is 11499 bytes. 999 is 8.7 percent and becomes 9, 1500 is 13.04 percent and
    // becomes 14, and the rest is 77.
    EXPECT_EQ(model->shares(), (QList<int>{9, 14, 77}));
    EXPECT_EQ(sections.at(0).toMap().value(QStringLiteral("label")).toString(), QString()) << "9 % carries no label";
    EXPECT_EQ(sections.at(1).toMap().value(QStringLiteral("label")).toString(), QStringLiteral("14%"));
    EXPECT_EQ(sections.at(2).toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Other"));
}

TEST_F(StorageSettingsPageTest, CleaningTheAudioCacheKeepsThePlayingSongAndForeignFiles)
{
    const QString songs = CachePaths::defaultSongCacheDir();
    const QString playingFile = put(songs, QStringLiteral("subsonic_s1_playing.mp3"), 100);
    // The side file shares the playing song's id at the start of its name and has to stay along
    // with it.
    const QString playingType = put(songs, QStringLiteral("subsonic_s1_playing.mp3.mime"), 10);
    const QString downloadedName = put(songs, QStringLiteral("subsonic_s1_kept.flac"), 100);
    const QString other = put(songs, QStringLiteral("subsonic_s1_other.mp3"), 100);
    // This name lacks the form of the cached songs' names, so the clean has to take it for a
    // user's own file.
    const QString foreign = put(songs, QStringLiteral("My Song.flac"), 100);
    const QString cover = put(CachePaths::metadataCacheDir(), QStringLiteral("subsonic_cover.jpg"), 100);
    playing = QStringLiteral("subsonic_s1_playing");
    LocalSong local;
    local.rowId = *playing;
    // The folder differs from the cache folder and the row id is the playing song's, so the file
    // in the cache can be kept only because its file name matches.
    local.cachedFilePath = QStringLiteral("/music/elsewhere/subsonic_s1_kept.flac");
    awaitTask(SongQueries(database).saveLocalSong(local));
    QStringList overlay;
    // Context object of the connection. Declared after `overlay`, it is destroyed first and ends
    // the connection before the list it fills is gone.
    QObject listening;
    QObject::connect(&ToastCenter::instance(), &ToastCenter::loadingChanged, &listening, [&overlay] {
        // The signal also comes when the overlay is hidden, and that call must not add a message.
        if (ToastCenter::instance().loadingVisible())
            overlay << ToastCenter::instance().loadingMessage();
    });

    StorageSettingsModel* model = openPage();
    ASSERT_TRUE(settled(model));
    ASSERT_TRUE(press("storageAudioCleanButton"));
    ASSERT_TRUE(settled(model));

    for (const QString& stays : {playingFile, playingType, downloadedName, foreign, cover})
        EXPECT_TRUE(QFile::exists(stays)) << stays.toStdString();
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_FALSE(ToastCenter::instance().loadingVisible());
    ASSERT_FALSE(overlay.isEmpty());
    EXPECT_EQ(overlay.first(), QStringLiteral("Cleaning"));
    // The count covers every file in the song folder, kept ones included: the playing song, its
    // side file, the kept name, the other song and the foreign file make 5.
    EXPECT_TRUE(overlay.contains(QStringLiteral("Cleaning 5/5"))) << overlay.join(u'|').toStdString();
    // 100 for the playing song, 10 for its side file, 100 for the kept name and 100 for the
    // foreign file; only the other song's 100 are gone.
    EXPECT_EQ(model->usage().audio, 310) << "rescanned after the clean";

    ASSERT_TRUE(press("storageMetadataCleanButton"));
    ASSERT_TRUE(settled(model));
    EXPECT_FALSE(QFile::exists(cover));
    EXPECT_TRUE(QFile::exists(playingFile));
}

TEST_F(StorageSettingsPageTest, AChosenFolderTakesTheCachedSongsAndRestoreDefaultBringsThemBack)
{
    const QString songs = CachePaths::defaultSongCacheDir();
    put(songs, QStringLiteral("subsonic_s1_a.mp3"), 100);
    put(songs, QStringLiteral("My Song.flac"), 100);
    // Neither folder level is created by the test, so the move has to make them.
    const QString chosen = QDir(dirs.root()).filePath(QStringLiteral("chosen/cache"));
    StorageSettingsModel* model = openPage();
    ASSERT_TRUE(settled(model));
    EXPECT_FALSE(model->customCachePath());

    model->restoreDefaultCachePath();
    // Checked at once, without waiting: the call has to return without starting any work.
    EXPECT_FALSE(model->working()) << "nothing to restore";
    EXPECT_FALSE(stored<TransformSettings>().songCachePath.has_value());
    model->adjustCachePath(QUrl());
    EXPECT_FALSE(model->working()) << "the picker closed without a choice";

    // A folder picker hands over a URL, so the local path is wrapped as one; the setting stores
    // the plain path again.
    model->adjustCachePath(QUrl::fromLocalFile(chosen));
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(stored<TransformSettings>().songCachePath, chosen);
    EXPECT_EQ(model->cachePath(), chosen);
    EXPECT_TRUE(QFile::exists(QDir(chosen).filePath(QStringLiteral("subsonic_s1_a.mp3"))));
    EXPECT_TRUE(QFile::exists(QDir(songs).filePath(QStringLiteral("My Song.flac"))));
    EXPECT_FALSE(QFile::exists(QDir(songs).filePath(QStringLiteral("subsonic_s1_a.mp3"))));
    // Only the moved song counts. The foreign file of 100 bytes stayed in the default folder,
    // which is no longer measured.
    EXPECT_EQ(model->usage().audio, 100) << "the folder in force is measured";

    model->restoreDefaultCachePath();
    ASSERT_TRUE(settled(model));
    EXPECT_FALSE(stored<TransformSettings>().songCachePath.has_value());
    EXPECT_TRUE(QFile::exists(QDir(songs).filePath(QStringLiteral("subsonic_s1_a.mp3"))));
    // The song was moved back, not copied, so nothing is left behind in the chosen folder.
    EXPECT_TRUE(QDir(chosen).isEmpty());
}

TEST_F(StorageSettingsPageTest, ThePathButtonShowsTheFolderInForceInTheDialog)
{
    StorageSettingsModel* model = openPage();
    ASSERT_TRUE(settled(model));
    ASSERT_TRUE(press("storageAudioPathButton"));
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("storageCachePathDialog")) != nullptr; }));
    QQuickItem* dialog = screen.item(QStringLiteral("storageCachePathDialog"));
    EXPECT_EQ(dialog->property("message").toString(), CachePaths::defaultSongCacheDir());
    EXPECT_EQ(dialog->property("confirmLabel").toString(), QStringLiteral("Adjust"));
    EXPECT_EQ(dialog->property("cancelLabel").toString(), QStringLiteral("Restore Default"));
    // Emits the dialog's signal directly. The default folder is already in force, so the panel
    // closes with no work started and no path stored.
    QMetaObject::invokeMethod(dialog, "cancelled", Q_ARG(bool, true));
    ASSERT_TRUE(waitUntil([&] { return !screen.pageShell().panels()->visible(); }));
    EXPECT_FALSE(model->working());
    EXPECT_FALSE(stored<TransformSettings>().songCachePath.has_value());
}


TEST_F(StorageSettingsPageTest, TheRemoteWalksToTheCleanButtonsAndKeepsItsPlaceThroughTheWork)
{
    const QString cached = put(CachePaths::defaultSongCacheDir(), QStringLiteral("subsonic_s1_a.mp3"), 100);
    const QString cover = put(CachePaths::metadataCacheDir(), QStringLiteral("subsonic_cover.jpg"), 100);
    screen.tvMode().setActive(true);
    StorageSettingsModel* model = openPage();
    ASSERT_TRUE(settled(model));
    // A function rather than a value, because the focus item changes with each key and has to be
    // read anew.
    const auto focused = [&] { return screen.window().activeFocusItem(); };
    // In television mode the desktop buttons still exist but are hidden, and separate buttons with
    // Tv in their names take their place.
    for (const char* desktopOnly : {"storageAudioCleanButton", "storageMetadataCleanButton"})
        EXPECT_FALSE(screen.item(QString::fromLatin1(desktopOnly))->isVisible()) << desktopOnly;

    // Opened with no row focused, the page hands the focus to its first one.
    screen.item(QStringLiteral("storageSettingsPage"))->forceActiveFocus(Qt::OtherFocusReason);
    drainEvents();
    EXPECT_EQ(focused(), screen.item(QStringLiteral("storageAudioPathButton")));
    screen.pressKey(Qt::Key_Down);
    QQuickItem* cleanAudio = screen.item(QStringLiteral("storageAudioCleanTvButton"));
    ASSERT_EQ(focused(), cleanAudio);
    EXPECT_EQ(cleanAudio->property("contentColor").value<QColor>(), QColor(Qt::black)) << "black on the white chip";

    screen.pressKey(Qt::Key_Select);
    screen.pressKey(Qt::Key_Return); // while the first clean runs: nothing more
    ASSERT_TRUE(settled(model));
    EXPECT_FALSE(QFile::exists(cached));
    // The metadata file is the proof that the second key press neither moved on nor cleaned
    // anything else.
    EXPECT_TRUE(QFile::exists(cover));
    // Compares with the same pointer as before the work, so the button must not be created anew by
    // the rescan.
    EXPECT_EQ(focused(), cleanAudio) << "the focus stays where the remote left it";

    screen.pressKey(Qt::Key_Down);
    EXPECT_EQ(focused(), screen.item(QStringLiteral("storageMetadataCleanTvButton")));
    screen.pressKey(Qt::Key_Down);
    EXPECT_EQ(focused(), screen.item(QStringLiteral("storageMetadataCleanTvButton"))) << "the last row";
    screen.pressKey(Qt::Key_Enter);
    ASSERT_TRUE(settled(model));
    EXPECT_FALSE(QFile::exists(cover));
}

TEST_F(StorageSettingsPageTest, TheChartSitsBesideTheRowsOnAWideWindowAndAboveThemOnAnUprightOne)
{
    struct Case {
        QSize window;
        bool beside;
    };
    const Case cases[] = {{QSize(1000, 640), true}, {QSize(600, 900), false}, {QSize(1400, 800), true}};
    for (const Case& c : cases) {
        // The page is opened anew for each window size, and the trace tells which size failed.
        SCOPED_TRACE(testing::Message() << c.window.width() << "x" << c.window.height());
        screen.resize(c.window);
        StorageSettingsModel* model = openPage();
        ASSERT_TRUE(settled(model));
        screen.grab(); // laid out as drawn
        QQuickItem* area = screen.item(QStringLiteral("storageChartArea"));
        QQuickItem* chart = screen.item(QStringLiteral("storagePieChart"));
        QQuickItem* rows = screen.item(QStringLiteral("storageAudioRow"));
        ASSERT_TRUE(area && chart && rows);
        // The chart and the rows need not share a parent, so both boxes are turned into scene
        // coordinates before they are compared.
        const QRectF chartBox = chart->mapRectToScene(QRectF(0, 0, chart->width(), chart->height()));
        const QRectF rowBox = rows->mapRectToScene(QRectF(0, 0, rows->width(), rows->height()));
        if (c.beside) {
            // The chart may touch the rows but not overlap them. Its width is two radii plus 20,
            // so an area 400 wide gives 2 * 400 / 5 + 20 = 180, with one pixel allowed for
            // rounding.
            EXPECT_LE(chartBox.right(), rowBox.left());
            // A section's radius is a fifth of the width beside the rows.
            EXPECT_NEAR(chart->width(), 2 * area->width() / 5 + 20, 1);
        } else {
            EXPECT_LE(chartBox.bottom(), rowBox.top());
            EXPECT_GT(chart->width(), 100);
        }
        const QRectF areaBox = area->mapRectToScene(QRectF(0, 0, area->width(), area->height()));
        QQuickItem* legend = screen.item(QStringLiteral("storageLegend"));
        EXPECT_TRUE(areaBox.contains(legend->mapRectToScene(QRectF(0, 0, legend->width(), legend->height()))))
            << "the legend is never cut";
        EXPECT_TRUE(areaBox.contains(chartBox));
        // Leaving the page makes the next round build it at the new window size.
        screen.router().go(QStringLiteral("/"));
        drainEvents();
    }
}

} // namespace
} // namespace vantelo::test
