#include "core/platform/OpenFileLimit.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/proxy/CachingStreamSource.h"
#include "server/proxy/LocalStreamProxy.h"

#include "bench/support/BenchRigs.h"
#include "support/EventLoop.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vantelo;

// ProxyFlood/IdleHeads: a 64 MiB cached song read through the streaming
// proxy at full speed, twice alone and twice beside 1,000 connections that
// another thread opens, each sending half a request head and then nothing
// (once while they are being opened, once after). Counters:
//   alone_MiB_s, flooded_MiB_s, rate_ratio   the song's byte rate both ways
//   longest_stall_ms (…_own)                 the main loop's longest gap
//                                            while flooded (StallProbe)
//   rss_growth_mb                            the anonymous resident memory's
//                                            peak over its level before
//   rss_after_leave_mb, back_within_10s      that memory 10 s (at most) after
//                                            the flood's clients left, and
//                                            whether it came back within
//                                            4 MB of the level before
//   flood_left_open                          the flood's connections the
//                                            proxy still held at the end

namespace proxy_flood_bench {

// 1,000 half-sent heads from a thread of their own, held until destroyed.
class Flood {
public:
    Flood(quint16 port, QByteArray path, int count)
        : m_thread([this, port, path = std::move(path), count] { open(port, path, count); })
    {
    }
    ~Flood()
    {
        m_thread.join();
        for (const int socket : m_sockets)
            ::close(socket);
    }
    bool opened() const { return m_opened.load(); }
    // The connections the proxy has not closed (after opened()).
    int stillOpen() const
    {
        int open = 0;
        for (const int socket : m_sockets) {
            char byte;
            const ssize_t got = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                ++open;
        }
        return open;
    }

private:
    void open(quint16 port, const QByteArray& path, int count)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const QByteArray half = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        for (int i = 0; i < count; ++i) {
            const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
            if (socket < 0)
                break;
            if (::connect(socket, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
                ::close(socket);
                continue;
            }
            ::send(socket, half.constData(), size_t(half.size()), MSG_NOSIGNAL);
            m_sockets.push_back(socket);
        }
        m_opened = true;
    }

    std::vector<int> m_sockets;
    std::atomic<bool> m_opened{false};
    std::thread m_thread;
};

// Reads the address to its end; milliseconds taken (0 when incomplete).
double fetchMs(QNetworkAccessManager& network, const QString& address, qint64 size)
{
    QElapsedTimer timer;
    timer.start();
    qint64 bytes = 0;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest{QUrl(address)}));
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] { bytes += reply->readAll().size(); });
    test::waitUntil([&] { return reply->isFinished(); }, 120000);
    bytes += reply->readAll().size();
    return bytes == size ? double(timer.nsecsElapsed()) / 1e6 : 0;
}

void IdleHeads(benchmark::State& state)
{
    raiseOpenFileLimit();
    constexpr qint64 kSongSize = 64 * 1024 * 1024;
    QTemporaryDir folder;
    const QString cacheFile = folder.filePath(QStringLiteral("subsonic_s1_song.mp3"));
    {
        QFile file(cacheFile);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(kSongSize, 's'));
    }
    NativeHttpClientHolder outsideHttp;
    LocalStreamProxy proxy;
    test::awaitTask(proxy.ensureRunning());
    const QString address = proxy.registerSource(CachingStreamSource::create(
        outsideHttp, QStringLiteral("song"), QUrl(QStringLiteral("http://127.0.0.1:9/none")), cacheFile));
    const QByteArray path = QUrl(address).path().toUtf8();
    QNetworkAccessManager network;
    fetchMs(network, address, kSongSize); // connections and caches made once

    double aloneMs = 0;
    double floodedMs = 0;
    double growthMb = 0;
    double afterLeaveMb = 0;
    bool back = true;
    int leftOpen = 0;
    bench::StallProbe::Stall worst;
    for (auto _ : state) {
        const double alone = fetchMs(network, address, kSongSize) + fetchMs(network, address, kSongSize);
        const double before = bench::rssAnonMb();
        double peak = before;
        double flooded = 0;
        {
            bench::StallProbe probe;
            Flood flood(proxy.port(), path, 1000);
            flooded = fetchMs(network, address, kSongSize);
            test::waitUntil([&] {
                peak = std::max(peak, bench::rssAnonMb());
                return flood.opened();
            }, 120000);
            test::waitUntil([&] { return false; }, 200); // the last ones are taken in
            const double held = fetchMs(network, address, kSongSize);
            flooded = flooded == 0 || held == 0 ? 0 : flooded + held;
            peak = std::max(peak, bench::rssAnonMb());
            leftOpen = std::max(leftOpen, flood.stillOpen());
            const bench::StallProbe::Stall stall = probe.longest();
            if (stall.ms > worst.ms)
                worst = stall;
        }
        // The clients have left: their memory should go back.
        QElapsedTimer sinceLeave;
        sinceLeave.start();
        double after = bench::rssAnonMb();
        test::waitUntil([&] {
            after = bench::rssAnonMb();
            return after <= before + 4 || sinceLeave.elapsed() >= 10000;
        }, 11000);
        if (alone == 0 || flooded == 0)
            state.SkipWithError("incomplete transfer");
        aloneMs += alone;
        floodedMs += flooded;
        growthMb = std::max(growthMb, peak - before);
        afterLeaveMb = std::max(afterLeaveMb, after - before);
        back = back && after <= before + 4;
    }
    const double mib = 2 * 64.0 * double(state.iterations());
    state.counters["alone_MiB_s"] = mib / (aloneMs / 1000);
    state.counters["flooded_MiB_s"] = mib / (floodedMs / 1000);
    state.counters["rate_ratio"] = aloneMs / floodedMs;
    worst.report(state);
    state.counters["rss_growth_mb"] = growthMb;
    state.counters["rss_after_leave_mb"] = afterLeaveMb;
    state.counters["back_within_10s"] = back ? 1 : 0;
    state.counters["flood_left_open"] = leftOpen;
}

BENCHMARK(IdleHeads)->Name("ProxyFlood/IdleHeads")->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace proxy_flood_bench
