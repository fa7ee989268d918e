#pragma once

#include <QFile>
#include <QString>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace vantelo::test {

// The permission bits of `path` in octal ("0600"), "missing" when there is
// nothing; a link is not followed.
inline std::string modeOf(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return "missing";
    char text[8];
    std::snprintf(text, sizeof text, "%04o", unsigned(status.st_mode & 07777));
    return text;
}

// Sets `path`'s permission bits, as an older version's files had them.
inline void setModeOf(const QString& path, mode_t mode) { ::chmod(QFile::encodeName(path).constData(), mode); }

// The process's creation mask for one test, the previous one back after it:
// tests of explicit modes pin the usual 022 so the machine's mask cannot
// make them pass.
class ScopedCreationMask {
public:
    explicit ScopedCreationMask(mode_t mask) : m_saved(::umask(mask)) {}
    ~ScopedCreationMask() { ::umask(m_saved); }
    ScopedCreationMask(const ScopedCreationMask&) = delete;
    ScopedCreationMask& operator=(const ScopedCreationMask&) = delete;

private:
    mode_t m_saved;
};

} // namespace vantelo::test
