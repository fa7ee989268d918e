#pragma once

#include "core/bus/AppEventBus.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"
#include "library/downloads/LibraryDownloadRunner.h"
#include "server/covers/CoverFileCache.h"
#include "server/http/NativeHttpClientHolder.h"
#include "store/download/DownloadTaskTable.h"

#include "FakeClock.h"
#include "tests/library/support/LibraryOpsFixture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QDir>

namespace vantelo::test {

// The download worker end to end: songs of the loopback Subsonic server,
// stored in the library file, downloaded into a real folder with the clock
// under the test's control. Every sink call and every published task is kept.
class DownloadFixture : public LibraryOpsFixture {
protected:
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        sections.transform.set(TransformSettings{});
        sections.sortType.set(SortTypeSettings{});
        folder = QDir(dirs.root()).filePath(QStringLiteral("music"));
        QDir().mkpath(folder);
        sections.transform.get().lastDownloadPath = folder;
        covers = std::make_unique<CoverFileCache>(QDir(dirs.root()).filePath(QStringLiteral("covers")), http,
                                                  sections.customApi);
        runner = makeRunner();
        bus.eventsOfType<DownloadTask>().listen(&context, [this](const DownloadTask& task) { published << task; });
    }
    void TearDown() override
    {
        runner.reset();
        LibraryOpsFixture::TearDown();
    }

    std::unique_ptr<LibraryDownloadRunner> makeRunner()
    {
        DownloadServices services{registry, http, *covers, bus, sections, [this] { return mobile; }, {}};
        return std::make_unique<LibraryDownloadRunner>(database, std::move(services));
    }

    // A song on the fake server (audio of `size` bytes) and in the library.
    SongEntity addSong(const QString& id, qint64 size = 4096, const QString& suffix = QStringLiteral("flac"))
    {
        FakeSubsonicSong song;
        song.id = id;
        song.title = QStringLiteral("Song ") + id;
        song.albumId = QStringLiteral("al-1");
        song.suffix = suffix;
        song.audio = audioOf(id, size);
        server.library().songs << song;
        SongEntity stored = storedSong(id, song.title);
        stored.suffix = suffix;
        stored.path = QStringLiteral("Artist/Album/") + id + u'.' + suffix;
        store({stored});
        return stored;
    }
    static QByteArray audioOf(const QString& id, qint64 size)
    {
        QByteArray bytes;
        bytes.reserve(size);
        const QByteArray seed = id.toUtf8();
        for (qint64 i = 0; i < size; ++i)
            bytes.append(char((i * 31 + seed.at(i % seed.size())) & 0xff));
        return bytes;
    }

    int queue(const QList<SongEntity>& songs, AudioQuality quality = AudioQuality::origin)
    {
        return awaitTask(runner->queueSongsForDownload(songs, quality));
    }
    QList<DownloadTask> rows() { return awaitTask(DownloadTaskTable(database).queryAllDownloadTasks()); }
    BackgroundTaskSink sink()
    {
        return [this](BackgroundTaskEvent event) { sent << event; };
    }
    // Starts the worker loop without waiting for it.
    void startWorker() { runner->downloadNextTask(sink()); }
    void runWorker() { awaitTask(runner->downloadNextTask(sink())); }

    QStringList filesInFolder() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    std::optional<LocalSong> localState(const QString& rowKey)
    {
        return awaitTask(SongQueries(database).queryLocalSongById(rowKey));
    }
    // Lets fake time run in steps until `condition` holds. Only a paced body
    // waits on the clock, so time moves only while a stream is being sent and
    // the worker has reported every byte sent so far: each piece is seen
    // before the next goes out, and no request deadline runs out under real
    // work. Real time only bounds a failing test.
    bool advanceUntil(const std::function<bool()>& condition, int stepMs = 50)
    {
        const auto caughtUp = [this] {
            return server.streamsInFlight() > 0 && !published.isEmpty()
                   && published.last().status == DownloadStatus::downloading
                   && published.last().downloadedBytes >= server.latestStreamBytesSent();
        };
        const QDeadlineTimer bound(kFailureBoundMs);
        for (;;) {
            if (!waitUntil([&] { return condition() || caughtUp(); }, int(bound.remainingTime())))
                return false;
            if (condition())
                return true;
            fakeClock->advance(std::chrono::milliseconds(stepMs));
        }
    }

    ScopedFakeClock fakeClock;
    QObject context;
    AppEventBus bus;
    NativeHttpClientHolder http;
    std::unique_ptr<CoverFileCache> covers;
    std::unique_ptr<LibraryDownloadRunner> runner;
    QString folder;
    bool mobile = false;
    QList<DownloadTask> published;
    QList<BackgroundTaskEvent> sent;
};

} // namespace vantelo::test
