#include "server/http/HttpClient.h"
#include "server/http/HttpStream.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/proxy/CachingStreamSource.h"
#include "server/proxy/LocalStreamProxy.h"

#include "support/EventLoop.h"
#include "support/FakeHttpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vantelo;

// The streaming proxy against the loopback fake upstream:
//   StreamingProxy/FirstByte   time to the first body byte of an uncached
//                              song, through the proxy and directly, from an
//                              upstream that waits 20 ms before answering
//   StreamingProxy/FirstByteParts  the same upstream through the outside-
//                              services client alone, and the proxy's own
//                              share: a cached song's first byte
//   StreamingProxy/CachedFile  a 64 MiB cached song through the proxy and the
//                              same bytes from the fake, with the growth of
//                              the process's resident memory while the proxy
//                              serves it (writes follow the socket)

namespace streaming_proxy_bench {

qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    return status.readAll().split(' ').value(1).toLongLong() * 4096;
}

struct Transfer {
    double firstByteMs = 0;
    double totalMs = 0;
    qint64 bytes = 0;
    qint64 peakResident = 0;
};

// GETs the address, discarding the body as it arrives.
Transfer fetch(QNetworkAccessManager& network, const QString& address, bool stopAtFirstByte)
{
    Transfer transfer;
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest{QUrl(address)}));
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        if (transfer.bytes == 0)
            transfer.firstByteMs = timer.nsecsElapsed() / 1e6;
        transfer.bytes += reply->readAll().size();
        transfer.peakResident = std::max(transfer.peakResident, residentBytes());
    });
    test::waitUntil([&] { return reply->isFinished() || (stopAtFirstByte && transfer.bytes > 0); }, 60000);
    transfer.totalMs = timer.nsecsElapsed() / 1e6;
    reply->abort();
    return transfer;
}

// A proxy, the outside-services client and a fake upstream whose song
// "/stream" waits 20 ms before its first byte.
struct FirstByteRig {
    QTemporaryDir folder;
    test::FakeHttpServer upstream;
    NativeHttpClientHolder outsideHttp;
    LocalStreamProxy proxy;
    QNetworkAccessManager network;

    FirstByteRig()
    {
        test::FakeReply reply = test::FakeReply::bytes(QByteArray(512 * 1024, 'a'), "audio/mpeg");
        reply.delayMs = 20;
        upstream.route("GET", QStringLiteral("/stream"), reply);
        test::awaitTask(proxy.ensureRunning());
    }
    QString streamUrl() const { return upstream.url(QStringLiteral("/stream")); }
    std::shared_ptr<CachingStreamSource> source(const QString& cacheName)
    {
        return CachingStreamSource::create(outsideHttp, QStringLiteral("song"), QUrl(streamUrl()),
                                           folder.filePath(cacheName));
    }
};

void FirstByte(benchmark::State& state)
{
    FirstByteRig rig;
    double direct = 0;
    double proxied = 0;
    int round = 0;
    // One proxied and one direct fetch of the song.
    auto fetchBoth = [&](double& proxiedMs, double& directMs, bool timed) {
        auto source = rig.source(QStringLiteral("subsonic_s1_%1.mp3").arg(round++));
        proxiedMs += fetch(rig.network, rig.proxy.registerSource(source), true).firstByteMs;
        // The proxy's download runs on after its first byte: the direct fetch
        // starts once it is over, not beside it.
        if (timed)
            state.PauseTiming();
        test::waitUntil([&] { return !source->isDownloading(); }, 10000);
        if (timed)
            state.ResumeTiming();
        directMs += fetch(rig.network, rig.streamUrl(), true).firstByteMs;
    };
    // An untimed round first: the clients' network threads and first
    // connections are made once, rather than charged to the side that
    // happens to go first.
    {
        double ignored = 0;
        fetchBoth(ignored, ignored, false);
    }
    for (auto _ : state)
        fetchBoth(proxied, direct, true);
    state.counters["proxy_ms"] = proxied / state.iterations();
    state.counters["direct_ms"] = direct / state.iterations();
    state.counters["ratio"] = proxied / direct;
}

// Where the proxy's first byte goes: the outside-services client alone
// (stream() and its first read()) against the same upstream, and the proxy
// answering from a cached file (no upstream at all).
void FirstByteParts(benchmark::State& state)
{
    FirstByteRig rig;
    {
        QFile file(rig.folder.filePath(QStringLiteral("cached.mp3")));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(512 * 1024, 'c'));
    }
    const QString cachedAddress = rig.proxy.registerSource(rig.source(QStringLiteral("cached.mp3")));
    double client = 0;
    double direct = 0;
    double cached = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        double firstChunk = 0;
        auto readFirst = [&]() -> QCoro::Task<> {
            std::unique_ptr<HttpStream> body =
                co_await rig.outsideHttp.nativeHttpClient()->stream(HttpRequest::get(QUrl(rig.streamUrl())));
            QByteArray chunk = co_await body->read();
            firstChunk = timer.nsecsElapsed() / 1e6;
            body->cancel();
        };
        test::awaitTask(readFirst());
        client += firstChunk;
        direct += fetch(rig.network, rig.streamUrl(), true).firstByteMs;
        cached += fetch(rig.network, cachedAddress, true).firstByteMs;
    }
    state.counters["client_ms"] = client / state.iterations();
    state.counters["direct_ms"] = direct / state.iterations();
    state.counters["proxy_cached_ms"] = cached / state.iterations();
}

void CachedFile(benchmark::State& state)
{
    const QByteArray song(64 * 1024 * 1024, 'b');
    QTemporaryDir folder;
    const QString cacheFile = folder.filePath(QStringLiteral("subsonic_s1_big.mp3"));
    {
        QFile file(cacheFile);
        file.open(QIODevice::WriteOnly);
        file.write(song);
    }
    test::FakeHttpServer upstream;
    upstream.route("GET", QStringLiteral("/big"), test::FakeReply::bytes(song, "audio/mpeg"));
    NativeHttpClientHolder outsideHttp;
    LocalStreamProxy proxy;
    test::awaitTask(proxy.ensureRunning());
    const QString address = proxy.registerSource(
        CachingStreamSource::create(outsideHttp, QStringLiteral("song"), QUrl(upstream.url(QStringLiteral("/big"))), cacheFile));
    QNetworkAccessManager network;
    double proxiedMs = 0;
    double directMs = 0;
    qint64 growth = 0;
    for (auto _ : state) {
        const qint64 before = residentBytes();
        const Transfer proxied = fetch(network, address, false);
        growth = std::max(growth, proxied.peakResident - before);
        const Transfer direct = fetch(network, upstream.url(QStringLiteral("/big")), false);
        if (proxied.bytes != song.size() || direct.bytes != song.size())
            state.SkipWithError("incomplete transfer");
        proxiedMs += proxied.totalMs;
        directMs += direct.totalMs;
    }
    const double mib = 64.0 * state.iterations();
    state.counters["proxy_MiB_s"] = mib / (proxiedMs / 1000);
    state.counters["fake_MiB_s"] = mib / (directMs / 1000);
    state.counters["proxy_share"] = directMs / proxiedMs;
    state.counters["proxy_rss_growth_MiB"] = growth / (1024.0 * 1024.0);
}

BENCHMARK(FirstByte)->Name("StreamingProxy/FirstByte")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(FirstByteParts)->Name("StreamingProxy/FirstByteParts")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(CachedFile)->Name("StreamingProxy/CachedFile")->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace streaming_proxy_bench
