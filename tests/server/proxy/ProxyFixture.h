/*
 * Puts a running LocalStreamProxy between a real network client and a fake upstream, with the
 * app's folders and clock replaced by the test's own. A test writes the cache file or sets up the
 * upstream, registers a source() with the proxy and reads the returned address through get() or a
 * ProxyCall. Upstream bodies come from a feed that the test releases bit by bit, so an answer can
 * be watched halfway.
 */
#pragma once

#include "server/http/NativeHttpClientHolder.h"
#include "server/proxy/CachingStreamSource.h"
#include "server/proxy/LocalStreamProxy.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "FakeHttpServer.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>
#include <memory>

namespace vantelo::test {

// One answer of the proxy as a client saw it.
struct ProxyAnswer {
    // Stays 0 when no status line arrived, as after a refused connection; the error then tells
    // why.
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray contentRange;
    QByteArray acceptRanges;
    QByteArray contentType;
    QByteArray contentLength;
    QByteArray body;
};

// A GET (or another method) to the proxy that runs while the test goes on.
class ProxyCall {
public:
    // The request is issued here but moves on only while the test processes events. An empty range
    // sends no Range header at all.
    ProxyCall(QNetworkAccessManager& network, const QString& url, const QByteArray& range = {},
              const QByteArray& method = "GET")
    {
        QNetworkRequest request{QUrl(url)};
        if (!range.isEmpty())
            request.setRawHeader("Range", range);
        m_reply.reset(network.sendCustomRequest(request, method));
    }
    bool isFinished() const { return m_reply->isFinished(); }
    ProxyAnswer answer()
    {
        // Waiting runs the event loop. A time-out is recorded as a failure, but the function goes
        // on and returns what there is.
        EXPECT_TRUE(waitUntil([this] { return m_reply->isFinished(); }));
        ProxyAnswer answer;
        answer.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.error = m_reply->error();
        answer.contentRange = m_reply->rawHeader("content-range");
        answer.acceptRanges = m_reply->rawHeader("accept-ranges");
        answer.contentType = m_reply->rawHeader("content-type");
        answer.contentLength = m_reply->rawHeader("content-length");
        // Bytes that came before a break are kept, so a cut body can be compared with the start of
        // the song. Reading empties the reply: a second call would find no body.
        answer.body = m_reply->readAll();
        return answer;
    }

private:
    // The call owns its reply, so it must be gone before the network manager, which would
    // otherwise delete the reply as its child too.
    std::unique_ptr<QNetworkReply> m_reply;
};

// A running proxy, a fake upstream and a song cache folder of the test's own.
class ProxyFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The proxy has to listen before a source is registered, because the address handed out
        // holds its port.
        awaitTask(proxy.ensureRunning());
        cacheDir = QDir(dirs.cacheHome()).filePath(QStringLiteral("songs"));
        QDir().mkpath(cacheDir);
        cacheFile = QDir(cacheDir).filePath(QStringLiteral("subsonic_s1_song.mp3"));
    }

    ProxyAnswer get(const QString& url, const QByteArray& range = {}, const QByteArray& method = "GET")
    {
        return ProxyCall(network, url, range, method).answer();
    }

    // Uses the value cacheFile has at the time of the call, so a test that wants another extension
    // sets it first. Each call makes a new source for the same song and file.
    std::shared_ptr<CachingStreamSource> source(const QString& upstreamPath = QStringLiteral("/stream"),
                                                CachingStreamSource::CachedHook onCached = {})
    {
        return CachingStreamSource::create(outsideHttp, QStringLiteral("subsonic_s1_song"), QUrl(upstream.url(upstreamPath)),
                                           cacheFile, std::move(onCached));
    }

    // Upstream "/stream": a ranged request is answered at once from `body`;
    // the whole-file request gets `feed` (ranges announced when asked).
    void serveUpstream(const std::shared_ptr<FakeBodyFeed>& feed, bool acceptRanges,
                       const QByteArray& contentType = "audio/mpeg")
    {
        // The captured copies keep the feed alive as long as the route.
        upstream.route("GET", QStringLiteral("/stream"), [feed, acceptRanges, contentType](const RecordedRequest& request) {
            if (acceptRanges && !request.header("range").isEmpty())
                return FakeReply::bytes(feed->body(), contentType);
            FakeReply reply;
            reply.headers.emplaceBack("Content-Type", contentType);
            if (acceptRanges)
                reply.headers.emplaceBack("Accept-Ranges", "bytes");
            reply.feed = feed;
            return reply;
        });
    }

    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // This ends only the helper; the calling test runs on with the failure recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Lets the finished download move its partial file into place.
    bool finishRename()
    {
        // Each poll also moves the fake clock by 10 ms, which brings other pending timers nearer
        // as well.
        return waitUntil([this] {
            clock->advance(std::chrono::milliseconds(10));
            return QFile::exists(cacheFile);
        });
    }

    // Folders and clock come first so that the members below are created after them and destroyed
    // before them.
    TempAppDirs dirs;
    ScopedFakeClock clock;
    NativeHttpClientHolder outsideHttp;
    LocalStreamProxy proxy;
    FakeHttpServer upstream;
    QNetworkAccessManager network;
    QString cacheDir;
    QString cacheFile;
};

// Bytes 0, 1, 2 … 255, 0, 1 … so every offset is recognisable.
inline QByteArray countingBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The pattern repeats after 251 bytes: offset 250 holds 250 and offset 251 holds 0. As 251 is
    // prime, data shifted by a power of two, such as 4096, never matches.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i % 251);
    return bytes;
}

} // namespace vantelo::test
