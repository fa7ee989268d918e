/*
 * Turns the parsed version file into an UpdateInfo and compares build numbers. One bad member
 * rejects the whole file by exception, so a half-filled result never reaches the caller.
 */
#include "ui/shell/update/UpdateInfo.h"

#include <stdexcept>

namespace vantelo {

namespace {

// The kind check is passed as a pointer to a json method. The returned reference points into
// `object`, which must outlive its use.
const nlohmann::json& member(const nlohmann::json& object, const char* key, bool (nlohmann::json::*isKind)() const)
{
    const auto it = object.find(key);
    if (it == object.end() || !((*it).*isKind)())
        throw std::invalid_argument(std::string("version file: \"") + key + "\" missing or of another type");
    return *it;
}

QStringList textsOf(const nlohmann::json& object, const char* key)
{
    QStringList texts;
    for (const nlohmann::json& item : member(object, key, &nlohmann::json::is_array)) {
        if (!item.is_string())
            throw std::invalid_argument(std::string("version file: \"") + key + "\" holds a non-text entry");
        texts.append(QString::fromStdString(item.get<std::string>()));
    }
    return texts;
}

} // namespace

UpdateInfo updateInfoFromJson(const nlohmann::json& object)
{
    if (!object.is_object())
        throw std::invalid_argument("version file: not an object");
    UpdateInfo info;
    info.version = QString::fromStdString(member(object, "version", &nlohmann::json::is_string).get<std::string>());
    // A number written with a fraction, such as 215.0, is not an integer to the JSON library and
    // is rejected.
    info.build = member(object, "build", &nlohmann::json::is_number_integer).get<qint64>();
    member(object, "updateAt", &nlohmann::json::is_string);
    info.list = textsOf(object, "list");
    info.enList = textsOf(object, "enList");
    return info;
}

bool hasNewerBuild(const std::optional<UpdateInfo>& info, const QString& runningBuild)
{
    bool ok = false;
    // Text that is no integer clears `ok`. With "215" running, a published 215 is not newer and
    // 216 is.
    const qint64 running = runningBuild.trimmed().toLongLong(&ok);
    return info && ok && running > 0 && info->build > running;
}

} // namespace vantelo
