/*
 * Points the process environment at subfolders of one temporary folder and puts the old values
 * back on destruction. The environment is shared by the whole process, so objects that overlap
 * must be destroyed in reverse order.
 */
#include "TempAppDirs.h"

#include <QDir>

namespace vantelo::test {

namespace {
const char* const kVariables[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "TMPDIR"};
}

TempAppDirs::TempAppDirs()
{
    // Must run before the qputenv calls below, or the new paths would be saved as the old ones.
    for (const char* name : kVariables)
        m_saved.emplace_back(name, qgetenv(name));
    QDir root(m_dir.path());
    for (const char* sub : {"data", "config", "cache", "tmp"})
        root.mkpath(QString::fromLatin1(sub));
    qputenv("XDG_DATA_HOME", dataHome().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    qputenv("XDG_CACHE_HOME", cacheHome().toUtf8());
    qputenv("TMPDIR", tempDir().toUtf8());
}

TempAppDirs::~TempAppDirs()
{
    for (const auto& [name, value] : m_saved) {
        // qgetenv gives a null array for an unset variable, which is removed again here.
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
}

QString TempAppDirs::dataHome() const { return m_dir.filePath(QStringLiteral("data")); }
QString TempAppDirs::configHome() const { return m_dir.filePath(QStringLiteral("config")); }
QString TempAppDirs::cacheHome() const { return m_dir.filePath(QStringLiteral("cache")); }
QString TempAppDirs::tempDir() const { return m_dir.filePath(QStringLiteral("tmp")); }

} // namespace vantelo::test
