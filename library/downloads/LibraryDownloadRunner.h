#pragma once

#include "core/async/Lifetime.h"
#include "core/platform/NetworkInformation.h"
#include "core/settings/AudioQuality.h"
#include "model/records/Song.h"
#include "store/download/AudioDownloadRunner.h"
#include "store/download/DownloadNaming.h"
#include "store/download/DownloadTaskTable.h"

#include <functional>
#include <optional>

namespace vantelo {

class AppEventBus;
class CoverFileCache;
class HttpStream;
class MusicServerApi;
class NativeHttpClientHolder;
class PlayerController;
class ServerRegistry;
class SettingsSections;

// What the download worker works with besides the database.
struct DownloadServices {
    ServerRegistry& servers;
    NativeHttpClientHolder& http;  // the shared client for outside transfers
    CoverFileCache& covers;
    AppEventBus& bus;              // progress goes out as DownloadTask objects
    SettingsSections& settings;    // the download folder, formats, sources and sort orders
    // Asked before the automatic downloads; true skips them. Required: the
    // context answers from its network state, tests say what they test.
    std::function<bool()> onMobileNetwork;
    // The player whose current song is reloaded when it is the one just
    // downloaded; none while there is no player.
    std::function<PlayerController*()> player;
};

// Mobile: the current network kind `current`, or Qt's cellular medium or a metered link.
bool isMobileOrMeteredNetwork(ConnectivityResult current);

// The download worker of the application: fetches the queued songs from
// their own servers, one at a time, into the download folder.
//
// Bytes go to "<name>.part" and are renamed only after a 2xx reply that is
// not an XML, JSON or HTML document (Subsonic-family servers answer a failed
// stream with 200 and an error document) and ended at its stated length; a
// failure, a cancellation or the runner's end deletes the partial file. Only
// one worker loop ever runs: a start while a loop is still finishing its step
// is taken over by that loop.
class LibraryDownloadRunner : public AudioDownloadRunner {
public:
    // The settings the worker downloads by (folder, formats); the download dialog reads them too.
    SettingsSections& settings() const { return m_services.settings; }
    LibraryDownloadRunner(LibraryDatabase& database, DownloadServices services);
    ~LibraryDownloadRunner() override;

    // Queues the songs not downloaded yet (or whose file is gone) at the
    // quality; a song already queued keeps its row. Returns the number of
    // tasks built.
    QCoro::Task<int> queueSongsForDownload(QList<SongEntity> songs, AudioQuality quality);

    QCoro::Task<> downloadNextTask(BackgroundTaskSink add) override;
    QCoro::Task<> autoDownloadFavorites(BackgroundTaskSink add) override;

    // Streams the task's address into paths.part, reporting (received, total)
    // to `progress` (total -1 without a stated length), then renames it to
    // paths.file. False on any failure, logged.
    QCoro::Task<bool> transferSongFile(DownloadCancelToken token, std::function<void(qint64, qint64)> progress,
                                       DownloadPaths paths, DownloadTask task);

    // The folder downloads go to now.
    QString downloadFolder() const;

private:
    enum class StepEnd { next, stop };
    QCoro::Task<StepEnd> step(BackgroundTaskSink add);
    // The song's file with the lyrics fetched for it, after its cover was
    // fetched; none when the song is gone.
    QCoro::Task<std::optional<DownloadedFile>> downloadedFile(const DownloadTask& task, const QString& path);
    // Records the file when given, deletes the task's row and reports what is left.
    QCoro::Task<> finishTask(DownloadTask task, const BackgroundTaskSink& add, std::optional<DownloadedFile> file);
    QCoro::Task<> failTask(DownloadTask task);
    void publishDownloadProgress(DownloadTask& task, qint64 received, qint64 total);

    DownloadServices m_services;
    bool m_loopActive = false;
    bool m_startRequested = false;
    HttpStream* m_activeStream = nullptr;
    Lifetime m_lifetime;
};

} // namespace vantelo
