#pragma once

#include "core/time/Timer.h"

#include <QDir>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <QFile>
#include <QObject>
#include <QThread>
#include <QUrl>
#include <memory>
#include <time.h>

namespace vantelo::bench {

// A loopback fake server on a thread of its own, so its work does not count
// as the client's stalls. The server is built there from `args` and given
// the user alice ("s3cret").
template<typename Server>
class FakeServerThread {
public:
    template<typename... Args>
    explicit FakeServerThread(const Args&... args)
    {
        m_thread.start();
        m_anchor.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_anchor,
            [&] {
                m_server = std::make_unique<Server>(args...);
                m_server->addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
                m_url = m_server->hostUrl();
                if constexpr (requires(Server& pair) { pair.account; })
                    m_accountUrl = m_server->account.baseUrl();
            },
            Qt::BlockingQueuedConnection);
    }
    ~FakeServerThread()
    {
        QMetaObject::invokeMethod(&m_anchor, [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    const QString& url() const { return m_url; }
    // The account service of a Plex pair; empty for other kinds.
    const QUrl& accountUrl() const { return m_accountUrl; }

private:
    QThread m_thread;
    QObject m_anchor;
    std::unique_ptr<Server> m_server;
    QString m_url;
    QUrl m_accountUrl;
};

// The number of songs of the benchmark libraries: VANTELO_BENCH_SONGS, or
// 100,000 when unset or not a positive number.
inline int benchSongCount()
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("VANTELO_BENCH_SONGS", &ok);
    return ok && count > 0 ? count : 100'000;
}

// This process's anonymous resident memory (RssAnon of /proc/self/status) in
// megabytes; 0 where the system does not report it.
inline double rssAnonMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// What this process's live threads named `name` (QThread object names reach
// the kernel as thread names) did, from the kernel's schedstat: seconds on a
// core and seconds ready to run but waiting for one. Tells, say, the
// database thread's work ("vantelo-db") from the time a loaded machine kept
// it waiting.
struct ThreadTimes {
    double onCoreS = 0;
    double queuedS = 0;
};

inline ThreadTimes threadTimes(const QByteArray& name)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    ThreadTimes times;
    for (const QString& thread : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(thread + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name)
            continue;
        QFile schedstat(tasks.filePath(thread + QStringLiteral("/schedstat")));
        if (!schedstat.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> fields = schedstat.readAll().split(' ');
        if (fields.size() < 2)
            continue;
        times.onCoreS += double(fields[0].toLongLong()) / 1e9;
        times.queuedS += double(fields[1].toLongLong()) / 1e9;
    }
    return times;
}

// The longest gap between two turns of the main loop while it lives,
// measured by a 1 ms timer.
class StallProbe {
public:
    StallProbe()
    {
        QObject::connect(&m_tick, &Timer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const qint64 cpu = threadCpuNs();
            const qint64 queued = runQueueWaitNs();
            if (now - m_last > m_longest) {
                m_longest = now - m_last;
                m_longestEnd = now;
                m_longestCpu = cpu - m_lastCpu;
                m_longestQueued = queued - m_lastQueued;
            }
            m_last = now;
            m_lastCpu = cpu;
            m_lastQueued = queued;
        });
        m_clock.start();
        m_lastCpu = threadCpuNs();
        m_lastQueued = runQueueWaitNs();
        m_tick.start(std::chrono::milliseconds(1));
    }
    double longestMs() const { return double(m_longest) / 1e6; }
    // When the longest stall ended, in seconds from the probe's start.
    double longestEndS() const { return double(m_longestEnd) / 1e9; }
    // The main thread's own CPU time within the longest stall: far below the
    // stall itself, the thread was waiting for a core (a loaded machine), not
    // working.
    double longestCpuMs() const { return double(m_longestCpu) / 1e6; }
    // The time within the longest stall that the main thread was ready to run
    // but waited for a core (the kernel's schedstat; 0 where unknown).
    double longestQueuedMs() const { return double(m_longestQueued) / 1e6; }

private:
    static qint64 threadCpuNs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }

    // Read by the main thread about itself: the second field of its schedstat.
    static qint64 runQueueWaitNs()
    {
        QFile file(QStringLiteral("/proc/thread-self/schedstat"));
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> fields = file.readAll().split(' ');
        return fields.size() > 1 ? fields[1].toLongLong() : 0;
    }

    Timer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastCpu = 0;
    qint64 m_lastQueued = 0;
    qint64 m_longestQueued = 0;
    qint64 m_longest = 0;
    qint64 m_longestEnd = 0;
    qint64 m_longestCpu = 0;
};

// What the client costs while a benchmark runs: the longest main-loop stall
// and, at the end, the anonymous resident memory, as the benchmark's counters
// "longest_stall_ms" and "rss_anon_mb".
class ClientFigures {
public:
    explicit ClientFigures(benchmark::State& state) : m_state(state) {}
    ~ClientFigures()
    {
        m_state.counters["longest_stall_ms"] = m_probe.longestMs();
        m_state.counters["rss_anon_mb"] = rssAnonMb();
    }

private:
    benchmark::State& m_state;
    StallProbe m_probe;
};

} // namespace vantelo::bench
