#pragma once

#include <QString>

namespace vantelo {

// One internet radio station a server keeps.
struct RadioStation {
    QString serverType; // kind name, "navidrome"
    QString serverId;
    QString sectionId = QStringLiteral("default");
    QString id;
    QString name;
    QString homePageUrl;
    QString streamUrl;

    bool operator==(const RadioStation&) const = default;
};

} // namespace vantelo
