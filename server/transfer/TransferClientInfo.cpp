/*
 * Converts a device's transfer descriptor to and from JSON and query items, and prepares the names
 * shown to people. Both readers wrap their source in a lookup function and pass it to read, so one
 * set of rules covers both; the query writer likewise builds on toJson. Transfer states are
 * translated in both directions through one table. Malformed input ends in std::runtime_error,
 * except where a default is chosen below.
 */
#include "server/transfer/TransferClientInfo.h"

#include <QRandomGenerator>
#include <array>
#include <functional>
#include <stdexcept>

namespace vantelo {

namespace {

// Both lookups walk this table, so a new state needs an entry here: without one its name comes out
// empty and its text is not recognised.
constexpr std::array<std::pair<DataTransferState, const char*>, 6> kStateNames{{
    {DataTransferState::idle, "idle"},
    {DataTransferState::success, "success"},
    {DataTransferState::unsupported, "unsupported"},
    {DataTransferState::lowVersion, "lowVersion"},
    {DataTransferState::waiting, "waiting"},
    {DataTransferState::reject, "reject"},
}};

using Lookup = std::function<std::optional<Json>(const char* key)>;

QString requiredText(const Lookup& lookup, const char* key)
{
    const std::optional<Json> value = lookup(key);
    if (!value || !value->is_string())
        throw std::runtime_error(std::string("TransferClientInfo: ") + key + " is not a text");
    return QString::fromStdString(value->get<std::string>());
}

int versionOf(const Json& value, const char* key)
{
    // Query values arrive as texts, so "2" gives 2. A text that is no number or does not fit an
    // int, such as "3000000000", gives 1 instead of an error.
    if (value.is_string()) {
        bool ok = false;
        const int number = QString::fromStdString(value.get<std::string>()).toInt(&ok);
        return ok ? number : 1;
    }
    if (value.is_number_integer()) {
        // Read as 64 bits so that the range test sees the value before it is narrowed: the number
        // 3000000000 is refused here, not cut down to an int.
        const auto number = value.get<std::int64_t>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return int(number);
    }
    // Fractions, booleans and null end here too, as does an integer outside the range of int.
    throw std::runtime_error(std::string("TransferClientInfo: ") + key + " is not a version");
}

int requiredVersion(const Lookup& lookup, const char* key)
{
    const std::optional<Json> value = lookup(key);
    if (!value)
        throw std::runtime_error(std::string("TransferClientInfo: ") + key + " is missing");
    return versionOf(*value, key);
}

TransferClientInfo read(const Lookup& lookup)
{
    TransferClientInfo info;
    info.clientName = requiredText(lookup, "clientName");
    info.clientVersion = requiredText(lookup, "clientVersion");
    info.buildNumber = requiredText(lookup, "buildNumber");
    info.friendlyName = requiredText(lookup, "friendlyName");
    info.settingsVersion = requiredVersion(lookup, "settingsVersion");
    info.dbVersion = requiredVersion(lookup, "dbVersion");
    const std::optional<Json> sync = lookup("syncDataVersion");
    // An explicit null counts as missing here, while the other two versions throw on it. A value
    // that is present follows the same rules as they do.
    info.syncDataVersion = (!sync || sync->is_null()) ? 0 : versionOf(*sync, "syncDataVersion");
    return info;
}

} // namespace

QString dataTransferStateName(DataTransferState state)
{
    for (const auto& [value, name] : kStateNames) {
        if (value == state)
            return QString::fromLatin1(name);
    }
    return {};
}

std::optional<DataTransferState> dataTransferStateByName(const QString& name)
{
    for (const auto& [value, text] : kStateNames) {
        if (name == QLatin1String(text))
            return value;
    }
    return std::nullopt;
}

Json TransferClientInfo::toJson() const
{
    Json json = Json::object();
    json["clientName"] = clientName.toStdString();
    json["clientVersion"] = clientVersion.toStdString();
    json["buildNumber"] = buildNumber.toStdString();
    json["friendlyName"] = friendlyName.toStdString();
    json["settingsVersion"] = settingsVersion;
    json["dbVersion"] = dbVersion;
    json["syncDataVersion"] = syncDataVersion;
    return json;
}

QueryItems TransferClientInfo::toQuery() const
{
    QueryItems items;
    const Json json = toJson();
    // Texts are taken out directly because dump would put JSON quotes around them; for the
    // integers dump gives the plain decimal digits.
    for (const auto& [key, value] : json.items())
        items.append({QString::fromStdString(key),
                      value.is_string() ? QString::fromStdString(value.get<std::string>())
                                        : QString::fromStdString(value.dump())});
    return items;
}

TransferClientInfo TransferClientInfo::fromJson(const Json& object)
{
    if (!object.is_object())
        throw std::runtime_error("TransferClientInfo: not an object");
    // A member holding null is still handed on as a value, so read can tell it from an absent key.
    // The captured reference is used only while read runs.
    return read([&](const char* key) -> std::optional<Json> {
        const auto it = object.find(key);
        return it == object.end() ? std::nullopt : std::optional<Json>(*it);
    });
}

TransferClientInfo TransferClientInfo::fromQuery(const QueryItems& query)
{
    return read([&](const char* key) -> std::optional<Json> {
        // The first item with the name wins if it is repeated. Values are wrapped as JSON texts,
        // so the versions take the text branch of versionOf.
        for (const auto& [name, value] : query) {
            if (name == QLatin1String(key))
                return Json(value.toStdString());
        }
        return std::nullopt;
    });
}

QString peerDisplayName(const QString& name)
{
    QList<uint> shown;
    // Working on whole code points keeps surrogate pairs together, so an emoji outside the basic
    // plane counts as one character and is never cut in half.
    for (const uint c : name.toUcs4()) {
        // Only kept characters count towards the limit: a name with 5 control characters before 40
        // letters still shows all 40.
        if (shown.size() >= kPeerNameMaxLength)
            break;
        // Control and format characters (line breaks, direction overrides)
        // could disguise the name.
        const QChar::Category category = QChar::category(char32_t(c));
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Other_Surrogate || category == QChar::Other_NotAssigned)
            continue;
        shown.append(c);
    }
    // Trimming comes last, so spaces uncovered by dropped characters go as well. The result may be
    // shorter than the limit, or empty.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(shown.constData()), shown.size()).trimmed();
}

QString randomFriendlyName()
{
    static const std::array<const char*, 16> adjectives{"brave", "calm", "clever", "eager", "gentle", "happy",
                                                        "jolly", "kind", "lively", "lucky", "merry", "proud",
                                                        "quiet", "swift", "warm", "witty"};
    static const std::array<const char*, 16> nouns{"badger", "cedar", "comet", "falcon", "harbor", "lantern",
                                                   "maple", "meadow", "otter", "pebble", "river", "robin",
                                                   "sparrow", "thunder", "violin", "willow"};
    const auto capitalised = [](const char* word) {
        QString text = QString::fromLatin1(word);
        text[0] = text[0].toUpper();
        return text;
    };
    QRandomGenerator& random = *QRandomGenerator::global();
    // Each list is indexed from 0 to 15, giving 256 combinations such as "BraveOtter", so two
    // devices can draw the same name.
    return capitalised(adjectives[random.bounded(int(adjectives.size()))]) +
           capitalised(nouns[random.bounded(int(nouns.size()))]);
}

} // namespace vantelo
