#pragma once

#include "core/logging/Log.h"

#include "TempAppDirs.h"

#include <QDir>
#include <QFile>

namespace vantelo::test {

// Logs at debug level into a private folder for the lifetime of the object,
// so a test can read back the lines the code under test wrote.
class LoggedLines {
public:
    LoggedLines() { initLogger(true); }
    ~LoggedLines() { shutdownLogger(); }
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    QString text() const
    {
        flushLog();
        QString all;
        const QDir folder(logFolderPath());
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(file.readAll());
        }
        return all;
    }

private:
    TempAppDirs m_dirs;
};

} // namespace vantelo::test
