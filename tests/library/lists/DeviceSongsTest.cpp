/*
 * Lists the songs whose audio files are on this device and checks them against real files in a
 * temporary folder. A song qualifies in one of two ways: its stored path leads to a file in the
 * music folder, or the cache folder holds a file named after its row id. Tests store the songs in
 * the database, write files of known size and then load the list. The first test calls deviceSongs
 * directly, and the second goes through loadSourceSongs to see the total size in the subtitle.
 */
#include "library/lists/DeviceSongs.h"
#include "core/settings/SettingsSections.h"
#include "library/lists/SongListSource.h"
#include "library/lists/SourceSongs.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"
#include "core/storage/CachePaths.h"
#include "core/text/ByteSize.h"

#include "tests/library/support/LibraryOpsFixture.h"

#include <QFile>

using namespace vantelo;

namespace {

class DeviceSongsTest : public test::LibraryOpsFixture {
protected:
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        musicFolder = dirs.root() + QStringLiteral("/music");
        cacheFolder = dirs.root() + QStringLiteral("/cache");
        QDir().mkpath(musicFolder + QStringLiteral("/a"));
        // A folder with the name of an audio file lies in the cache, so the scan also meets an
        // entry that is not a file.
        QDir().mkpath(cacheFolder + QStringLiteral("/folder.mp3"));
        sections.sortType.set(SortTypeSettings{});
        sections.transform.set(TransformSettings{});
    }
    void TearDown() override
    {
        LibraryOpsFixture::TearDown();
    }
    // The folder must exist already, because opening a file does not create it. The byte count
    // matters, as it comes back as the song's size, and the file is closed and flushed when the
    // function ends.
    static void write(const QString& path, qsizetype bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    }
    // The file path is relative to the music folder, so a/d1.flac stands for the file d1.flac in
    // its subfolder a.
    SongEntity downloaded(const QString& id, const QString& title, const QString& file)
    {
        SongEntity song = storedSong(id, title);
        song.titleAlpha = title.toUpper();
        song.localSong->cachedFilePath = file;
        return song;
    }
    PagedResult<SongEntity> list(ListFilters filters = {})
    {
        return test::awaitTask(deviceSongs(client(), database, std::move(filters), SortType::nameAsc, musicFolder, cacheFolder));
    }

    QString musicFolder;
    QString cacheFolder;
};

} // namespace

TEST_F(DeviceSongsTest, DownloadedAndCachedSongsWhoseFilesExist)
{
    SongEntity other = storedSong(QStringLiteral("x1"), QStringLiteral("Elsewhere"));
    other.serverId = QStringLiteral("another");
    // The row id is rebuilt for the other server before it is copied into the local part, and the
    // cache file below is named after it.
    other = buildSongModel(other);
    other.localSong = LocalSong{};
    other.localSong->rowId = other.rowId;
    // The order is used below: songs[3] is c1 and songs[4] is c2, whose row ids name the cache
    // files.
    const QList<SongEntity> songs{
        downloaded(QStringLiteral("d1"), QStringLiteral("Bravo"), QStringLiteral("a/d1.flac")),
        downloaded(QStringLiteral("gone"), QStringLiteral("Gone"), QStringLiteral("a/gone.mp3")),
        downloaded(QStringLiteral("out"), QStringLiteral("Outside"), QStringLiteral("../outside.mp3")),
        storedSong(QStringLiteral("c1"), QStringLiteral("Alpha")),
        storedSong(QStringLiteral("c2"), QStringLiteral("Partial")),
        other};
    store(songs);
    write(musicFolder + QStringLiteral("/a/d1.flac"), 5);
    // This file does exist, so the song is left out because its path leaves the music folder and
    // not because the file is missing.
    write(dirs.root() + QStringLiteral("/outside.mp3"), 7);
    write(cacheFolder + QLatin1Char('/') + songs[3].rowId + QStringLiteral(".ogg"), 3);
    // The companion file begins with the same row id as the audio file. It must neither list c1
    // twice nor replace its size of 3 or its type ogg.
    write(cacheFolder + QLatin1Char('/') + songs[3].rowId + QStringLiteral(".ogg.mime"), 1);
    write(cacheFolder + QLatin1Char('/') + songs[4].rowId + QStringLiteral(".mp3.part"), 2);
    write(cacheFolder + QLatin1Char('/') + other.rowId + QStringLiteral(".mp3"), 4);
    write(cacheFolder + QStringLiteral("/stray.txt"), 4);

    const PagedResult<SongEntity> page = list();
    ASSERT_EQ(idsOf(page.items), (QStringList{"c1", "d1"})) << "sorted by title; missing, outside, partial and foreign left out";
    // Size and suffix come from the file found: 3 bytes and ogg for the cached c1, 5 bytes and
    // flac for the downloaded d1.
    EXPECT_EQ(page.items[0].size, 3);
    EXPECT_EQ(page.items[0].suffix, QStringLiteral("ogg"));
    EXPECT_EQ(page.items[1].size, 5);
    EXPECT_EQ(page.items[1].suffix, QStringLiteral("flac"));
    EXPECT_EQ(page.total, 2);
    EXPECT_EQ(page.page, 1);

    EXPECT_EQ(idsOf(list({ListFilter{FilterType::keyword, QStringLiteral("brav")}}).items), QStringList{"d1"});
    EXPECT_EQ(idsOf(list({ListFilter{FilterType::fileType, QStringLiteral("FLAC")}}).items), QStringList{"d1"})
        << "the type of the file this device holds";
    // The songs last 200 s, so a limit of 199 lies just below them and removes both.
    EXPECT_TRUE(list({ListFilter{FilterType::maxDuration, qint64(199)}}).items.isEmpty());
    // The whole list comes from the database and the disk, without a single request to the server.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(DeviceSongsTest, TheDeviceListShowsTheSpaceItsFilesTake)
{
    SongListSource source(SongListPageInfo{QStringLiteral("local_music"), QString(), QString()});
    const std::optional<SourceSongsPage> empty = test::awaitTask(loadSourceSongs(registry, database, sections, source));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->songs.items.isEmpty());
    // The expected text uses the same formatting function, so the test fixes the sum of bytes and
    // not how a size is written.
    EXPECT_EQ(empty->subTitle, QStringLiteral("Total space occupied: ") + formatByteSize(0, 2));

    const SongEntity cached = storedSong(QStringLiteral("c1"), QStringLiteral("Alpha"));
    store({cached});
    // The cache folder depends on the transform settings, so the path is asked for and not
    // assumed, and it is created before the write.
    QDir().mkpath(CachePaths::songCacheDir(sections.transform));
    write(CachePaths::songCacheDir(sections.transform) + QLatin1Char('/') + cached.rowId + QStringLiteral(".mp3"), 2048);
    // The same source is loaded again and must show the new file, so the earlier empty result may
    // not be reused.
    const std::optional<SourceSongsPage> one = test::awaitTask(loadSourceSongs(registry, database, sections, source));
    EXPECT_EQ(idsOf(one->songs.items), QStringList{"c1"});
    EXPECT_EQ(one->subTitle, QStringLiteral("Total space occupied: ") + formatByteSize(2048, 2));
}
