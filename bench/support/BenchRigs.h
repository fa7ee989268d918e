#pragma once

#include "core/time/Timer.h"

#include <QDir>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <QFile>
#include <QObject>
#include <string>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <memory>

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

// A thread's schedstat (/proc/<...>/schedstat): nanoseconds on a core and
// nanoseconds ready to run but waiting for one.
struct SchedTimes {
    qint64 cpu = 0;
    qint64 wait = 0;
};

inline SchedTimes readSchedstat(QIODevice& file)
{
    const QList<QByteArray> fields = file.read(96).split(' ');
    if (fields.size() < 2)
        return {};
    return SchedTimes{fields[0].toLongLong(), fields[1].toLongLong()};
}

// What this process's live threads named `name` (QThread object names reach
// the kernel as thread names) did: seconds on a core and seconds ready to run
// but waiting for one. Tells, say, the database thread's work ("vantelo-db")
// from the time a loaded machine kept it waiting.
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
        const SchedTimes sched = readSchedstat(schedstat);
        times.onCoreS += double(sched.cpu) / 1e9;
        times.queuedS += double(sched.wait) / 1e9;
    }
    return times;
}

// The longest gap between two turns of the main loop while it lives,
// measured by a 1 ms timer. On a loaded machine part of a gap is the thread
// waiting for a processor, not work of its own: the scheduler's figures of
// the thread (/proc/thread-self/schedstat) split the longest gap into the
// thread's processor time, its time ready but not running, and the rest
// (blocked: locks, disk).
class StallProbe {
public:
    StallProbe()
    {
        m_schedstat.setFileName(QStringLiteral("/proc/thread-self/schedstat"));
        if (!m_schedstat.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            m_schedstat.setFileName(QString());
        QObject::connect(&m_tick, &Timer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const Sched sched = readSched();
            if (now - m_last > m_longest) {
                m_longest = now - m_last;
                m_longestEnd = now;
                m_longestCpu = sched.cpu - m_lastSched.cpu;
                m_longestWait = sched.wait - m_lastSched.wait;
            }
            m_longestOwn = std::max(m_longestOwn, now - m_last - (sched.wait - m_lastSched.wait));
            m_last = now;
            m_lastSched = sched;
        });
        m_clock.start();
        m_lastSched = readSched();
        m_tick.start(std::chrono::milliseconds(1));
    }
    double longestMs() const { return double(m_longest) / 1e6; }
    // When the longest stall ended, in seconds from the probe's start.
    double longestEndS() const { return double(m_longestEnd) / 1e9; }
    // Of the longest stall: the thread's own processor time, and its time
    // ready to run but left waiting by the scheduler (0 where not reported).
    double longestCpuMs() const { return double(m_longestCpu) / 1e6; }
    double longestRunQueueMs() const { return double(m_longestWait) / 1e6; }
    // The longest gap less the scheduler's wait in it, over every gap: the
    // longest the thread itself kept the loop from turning (working, or
    // blocked), whatever the machine's load.
    double longestOwnMs() const { return double(m_longestOwn) / 1e6; }


    // The longest stall so far, kept apart from the still running probe.
    struct Stall {
        double ms = 0;
        double cpuMs = 0;
        double runQueueMs = 0;
        double ownMs = 0;
        // As counters "<prefix>", "<prefix>_cpu", "<prefix>_runqueue" and
        // "<prefix>_own" (the longest own stall of longestOwnMs).
        void report(benchmark::State& state, const std::string& prefix = "longest_stall_ms") const
        {
            state.counters[prefix] = ms;
            state.counters[prefix + "_cpu"] = cpuMs;
            state.counters[prefix + "_runqueue"] = runQueueMs;
            state.counters[prefix + "_own"] = ownMs;
        }
    };
    Stall longest() const { return Stall{longestMs(), longestCpuMs(), longestRunQueueMs(), longestOwnMs()}; }

private:
    using Sched = SchedTimes;
    Sched readSched()
    {
        if (m_schedstat.fileName().isEmpty() || !m_schedstat.seek(0))
            return {};
        return readSchedstat(m_schedstat);
    }

    Timer m_tick;
    QElapsedTimer m_clock;
    QFile m_schedstat;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_longestEnd = 0;
    qint64 m_longestCpu = 0;
    qint64 m_longestWait = 0;
    qint64 m_longestOwn = 0;
    Sched m_lastSched;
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
