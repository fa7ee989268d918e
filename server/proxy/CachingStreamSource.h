#pragma once

#include "core/settings/ObservableValue.h"
#include "server/http/HttpRequest.h"
#include "server/proxy/StreamSourceResponse.h"

#include <QCoroTask>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantelo {

class HttpError;
class NativeHttpClientHolder;
class StreamDownload;
struct PendingStreamRead;

// One song as the streaming proxy serves it: made by the player for a song it
// streams through the cache. The first request starts one upstream download
// into the partial file (cache file + ".part", the upstream's content type
// in cache file + ".mime"); every request is answered from the finished
// cache file, from the partial file followed by the live download, or, for a
// start the download has not reached, by a ranged request of its own. A
// complete download is renamed to the cache file, so the next play needs no
// server. A download that fails leaves no partial file and no cache file.
class CachingStreamSource : public QObject, public std::enable_shared_from_this<CachingStreamSource> {
    Q_OBJECT
public:
    // Called, not awaited, whenever a request is answered from the complete
    // cache file and whenever an answer fed by the download ends. The player
    // supplies it (announceCachedSong is the application's).
    using CachedHook = std::function<void(CachingStreamSource&)>;

    static constexpr std::chrono::milliseconds kRenameDelay{100};

    // Upstream requests go through the outside-services client, carrying
    // `upstreamHeaders` (the server's streamHeaders(): credentials stay out
    // of the address).
    static std::shared_ptr<CachingStreamSource> create(NativeHttpClientHolder& http, QString songKey, QUrl uri,
                                                       QString cacheFile, CachedHook onCached = {},
                                                       HttpHeaders upstreamHeaders = {});
    ~CachingStreamSource() override;

    // A random version-4 UUID: the last segment of the proxied address.
    const QString& id() const { return m_id; }
    const QString& songKey() const { return m_songKey; }
    const QUrl& uri() const { return m_uri; }
    const QString& cacheFile() const { return m_cacheFile; }
    QString partialCacheFile() const { return m_cacheFile + QStringLiteral(".part"); }
    QString mimeFile() const { return m_cacheFile + QStringLiteral(".mime"); }
    // The stored content type, "audio/mpeg" when none was stored; the file
    // is read once.
    QByteArray readCachedMimeType() const;
    void writeMimeFile(const QByteArray& contentType);
    // The downloaded fraction, 0.0 to 1.0 in whole percents; 1.0 from the
    // start when the song is cached already.
    ObservableValue<double>& downloadProgress() { return m_progress; }

    // Bytes from `start` (none: the beginning) up to `end` (exclusive; none:
    // the end). Throws RangeNotSatisfiable for a start at or past the end,
    // std::runtime_error when the download fails.
    QCoro::Task<StreamSourceResponse> request(std::optional<qint64> start, std::optional<qint64> end);

    bool isDownloading() const { return m_download != nullptr; }
    // No download, no waiting request and no open answer.
    bool isIdle() const;

    // Whether a running download writes that partial file (cache trims leave it).
    static bool isPartFileInUse(const QString& path);

private:
    CachingStreamSource(NativeHttpClientHolder& http, QString songKey, QUrl uri, QString cacheFile,
                        CachedHook onCached, HttpHeaders upstreamHeaders);
    HttpRequest upstreamRequest() const;

    StreamSourceResponse answerFromCacheFile(std::optional<qint64> start, std::optional<qint64> end);
    QCoro::Task<> runDownload();
    void failDownload(const std::shared_ptr<StreamDownload>& download, const QString& message);
    void publishProgress(const StreamDownload& download);
    void serveWaitingReads();
    void serveFromDownload(const std::shared_ptr<PendingStreamRead>& read);
    QCoro::Task<> serveFromUpstreamRange(std::shared_ptr<PendingStreamRead> read);
    void track(ByteStream& stream, bool cachedOnEnd);
    void notifyCached();

    NativeHttpClientHolder& m_http;
    QString m_id;
    QString m_songKey;
    QUrl m_uri;
    HttpHeaders m_upstreamHeaders;
    QString m_cacheFile;
    CachedHook m_onCached;
    ObservableValue<double> m_progress;
    int m_percent = 0;
    mutable std::optional<QByteArray> m_mimeType; // known once read or written
    std::shared_ptr<StreamDownload> m_download;
    std::vector<std::shared_ptr<PendingStreamRead>> m_pending;
    int m_openAnswers = 0;
};

// "HTTP Status Error: " and the status for a reply that came with a status,
// else the failure's own description.
QString upstreamFailureText(const HttpError& error);

} // namespace vantelo
