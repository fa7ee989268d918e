#pragma once

#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vantelo {

// Appends text to files on a background thread, in the order it was queued,
// so logging never blocks its caller on disk I/O.
class LogFileWriter {
public:
    LogFileWriter();
    ~LogFileWriter();

    void append(const QString& filePath, const QString& text);
    // Blocks until everything queued so far is on disk (tests, shutdown).
    void flush();

private:
    void run();

    struct Item {
        QString path;
        QString text;
    };
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_drained;
    std::deque<Item> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace vantelo
