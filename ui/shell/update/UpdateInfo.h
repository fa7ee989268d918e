#pragma once

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

namespace vantelo {

// The latest published version, as the maker's version file describes it.
struct UpdateInfo {
    QString version;
    qint64 build = 0;
    QStringList list;    // release notes in Chinese
    QStringList enList;  // release notes in English
    bool operator==(const UpdateInfo&) const = default;
};

// Reads the version file; throws std::invalid_argument naming the key when
// one is missing or of another type ("updateAt" must be a string, not kept).
UpdateInfo updateInfoFromJson(const nlohmann::json& object);

// A build is newer when there is update information, the running build is a
// positive integer and the published build is greater.
bool hasNewerBuild(const std::optional<UpdateInfo>& info, const QString& runningBuild);

} // namespace vantelo
