#pragma once

#include <QString>

namespace vantelo {

// One genre of a server's library.
struct Genre {
    QString id;
    QString name;
    QString sectionId;
    QString serverType; // kind name, e.g. "subsonic"
    qint64 songCount = 0;
    qint64 albumCount = 0;
    QString sortKey; // the name's sort key (pinyin initials)

    bool operator==(const Genre&) const = default;
};

Genre newGenre(QString id, QString name, QString sectionId, QString serverType, qint64 songCount = 0,
               qint64 albumCount = 0);

} // namespace vantelo
