/*
 * Passes queued text to one background thread that appends it to files. append() adds to the queue
 * and wakes run(), which takes the whole queue as a batch and writes it with the mutex released,
 * so callers do not wait for the disk. flush() waits until the queue is empty and no batch is in
 * progress.
 */
#include "core/logging/LogFileWriter.h"

#include "core/storage/PrivateFiles.h"

#include <QFile>

namespace vantelo {

LogFileWriter::LogFileWriter() : m_thread([this] { run(); }) {}

LogFileWriter::~LogFileWriter()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so run() cannot miss it between testing its condition and going to
        // sleep.
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void LogFileWriter::append(const QString& filePath, const QString& text)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back({filePath, text});
    }
    m_wake.notify_one();
}

void LogFileWriter::flush()
{
    std::unique_lock lock(m_mutex);
    m_drained.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void LogFileWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // Stopping alone does not end the loop: entries queued before the destructor ran are still
        // written.
        if (m_queue.empty() && m_stopping)
            break;
        std::deque<Item> batch;
        batch.swap(m_queue);
        // After the swap the queue looks empty although nothing is written yet, so flush() needs
        // this flag as well.
        m_busy = true;
        lock.unlock();
        // Consecutive entries usually share a file: open it once per run of them.
        QFile file;
        for (const Item& item : batch) {
            if (file.fileName() != item.path || !file.isOpen()) {
                file.close();
                file.setFileName(item.path);
                if (!openPrivateFile(file, QIODevice::Append | QIODevice::WriteOnly))
                    continue; // a log write never reports failure to its caller
            }
            file.write(item.text.toUtf8());
        }
        // Closing pushes out QFile's buffer, so it has to come before m_busy is cleared and
        // flush() is released.
        file.close();
        lock.lock();
        m_busy = false;
        if (m_queue.empty())
            m_drained.notify_all();
    }
    m_drained.notify_all();
}

} // namespace vantelo
