#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QString>

namespace vantelo::test {

// Whether this process has a TCP socket listening on `port` (any address).
// Asks the system about the process's own sockets instead of connecting to
// the port, which another program may have taken once it was closed.
inline bool processListensOn(quint16 port)
{
    QSet<QString> inodes;
    for (const QString& table : {QStringLiteral("/proc/net/tcp"), QStringLiteral("/proc/net/tcp6")}) {
        QFile file(table);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine(); // the heading
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().simplified().split(' ');
            if (fields.size() < 10 || fields.at(3) != "0A") // 0A: listening
                continue;
            const QByteArray local = fields.at(1);
            if (local.mid(local.lastIndexOf(':') + 1).toUShort(nullptr, 16) == port)
                inodes.insert(QString::fromLatin1(fields.at(9)));
        }
    }
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& name : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFileInfo(descriptors.filePath(name)).symLinkTarget();
        if (!target.contains(QStringLiteral("socket:[")) || !target.endsWith(u']'))
            continue;
        if (inodes.contains(target.section(u'[', 1).chopped(1)))
            return true;
    }
    return false;
}

} // namespace vantelo::test
