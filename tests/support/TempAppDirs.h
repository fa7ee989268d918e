#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace vantelo::test {

// Gives a test its own application data, config, cache and temporary folders
// (through the XDG variables and TMPDIR) and restores the previous ones after.
class TempAppDirs {
public:
    TempAppDirs();
    ~TempAppDirs();
    TempAppDirs(const TempAppDirs&) = delete;
    TempAppDirs& operator=(const TempAppDirs&) = delete;

    QString root() const { return m_dir.path(); }
    QString dataHome() const;
    QString configHome() const;
    QString cacheHome() const;
    QString tempDir() const;

private:
    QTemporaryDir m_dir;
    std::vector<std::pair<QByteArray, QByteArray>> m_saved;
};

} // namespace vantelo::test
