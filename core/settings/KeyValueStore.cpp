/*
 * Keeps typed preferences in a map and mirrors them to one JSON file. Loading runs once from the
 * constructor and decodes each entry by its declared kind; lookups then touch only the map. A
 * change goes into the map first and then through persist, which encodes the whole map again.
 */
#include "core/settings/KeyValueStore.h"

#include "core/logging/Log.h"
#include "core/storage/PrivateFiles.h"
#include "core/text/NestingDepth.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <nlohmann/json.hpp>

namespace vantelo {

namespace {

using Json = nlohmann::ordered_json;

// Same order as SettingsValueKind and the variant's alternatives, because the kind is the variant
// index cast to the enum: a qint64 is alternative 2, so it is Int and is written as "Int". A new
// kind must be added at the same position in all three, and to the loop bound below.
constexpr const char* kValueKindNames[] = {"Bool", "Double", "Int", "String", "StringList"};

std::optional<SettingsValueKind> kindFromName(const std::string& name)
{
    for (int i = 0; i < 5; ++i) {
        if (name == kValueKindNames[i])
            return static_cast<SettingsValueKind>(i);
    }
    return std::nullopt;
}

Json encodeValue(const SettingsValue& value)
{
    Json entry = Json::object();
    entry["kind"] = kValueKindNames[static_cast<int>(kindOf(value))];
    // The two Qt types need converting to UTF-8 strings; bool, double and qint64 go to the JSON
    // library as they are.
    std::visit(
        [&entry](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>) {
                entry["value"] = v.toStdString();
            } else if constexpr (std::is_same_v<T, QStringList>) {
                Json list = Json::array();
                for (const QString& text : v)
                    list.push_back(text.toStdString());
                entry["value"] = std::move(list);
            } else {
                entry["value"] = v;
            }
        },
        value);
    return entry;
}

// Nothing when the entry does not hold a value of its declared kind.
std::optional<SettingsValue> decodeValue(const Json& entry)
{
    if (!entry.is_object() || !entry.contains("kind") || !entry["kind"].is_string() || !entry.contains("value"))
        return std::nullopt;
    const auto kind = kindFromName(entry["kind"].get<std::string>());
    const Json& v = entry["value"];
    if (!kind)
        return std::nullopt;
    switch (*kind) {
    case SettingsValueKind::Bool:
        if (v.is_boolean())
            return SettingsValue(v.get<bool>());
        break;
    case SettingsValueKind::Double:
        // Accepts whole numbers too, so 3 stored as Double reads as 3.0, while 3.5 stored as Int
        // is refused below.
        if (v.is_number())
            return SettingsValue(v.get<double>());
        break;
    case SettingsValueKind::Int:
        if (v.is_number_integer())
            return SettingsValue(v.get<qint64>());
        break;
    case SettingsValueKind::String:
        if (v.is_string())
            return SettingsValue(QString::fromStdString(v.get<std::string>()));
        break;
    case SettingsValueKind::StringList:
        if (v.is_array()) {
            QStringList list;
            for (const Json& item : v) {
                // One element that is not a text rejects the whole list, not just that element.
                if (!item.is_string())
                    return std::nullopt;
                list << QString::fromStdString(item.get<std::string>());
            }
            return SettingsValue(list);
        }
        break;
    }
    return std::nullopt;
}

} // namespace

SettingsValueKind kindOf(const SettingsValue& value) { return static_cast<SettingsValueKind>(value.index()); }

KeyValueStore::KeyValueStore(QString filePath) : m_filePath(std::move(filePath)) { load(); }

void KeyValueStore::load()
{
    QFile file(m_filePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        logError(QStringLiteral("打开配置文件失败: ") + file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    // Closed before the rename below, as Windows does not rename a file that is still open.
    file.close();
    Json root;
    try {
        root = parseJsonWithinDepth<Json>(std::string_view(bytes.constData(), size_t(bytes.size())));
    } catch (const std::exception& e) {
        // A null root sends a parse failure down the same path as valid JSON that is not an
        // object, such as "[]".
        root = Json();
        logError(QStringLiteral("配置文件无法解析: ") + QString::fromUtf8(e.what()));
    }
    if (!root.is_object()) {
        // Keep the unreadable file for the user instead of overwriting it with
        // the next save.
        const QString aside = m_filePath + QStringLiteral(".broken");
        // QFile::rename does not overwrite, so an earlier copy has to go first; only the latest
        // broken file is kept.
        QFile::remove(aside);
        QFile::rename(m_filePath, aside);
        logError(QStringLiteral("配置文件已损坏，已移至 ") + aside);
        return;
    }
    for (const auto& [key, entry] : root.items()) {
        // A bad entry is skipped without affecting the rest. It never enters the map, so the next
        // save writes the file without it.
        if (auto value = decodeValue(entry))
            m_values[QString::fromStdString(key)] = std::move(*value);
        else
            logWarning(QStringLiteral("忽略无效的配置项: ") + QString::fromStdString(key));
    }
}

std::optional<SettingsValue> KeyValueStore::value(const QString& key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

QStringList KeyValueStore::keys() const
{
    QStringList list;
    for (const auto& entry : m_values)
        list << entry.first;
    return list;
}

std::optional<QString> KeyValueStore::string(const QString& key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end() || !std::holds_alternative<QString>(it->second))
        return std::nullopt;
    return std::get<QString>(it->second);
}

std::optional<qint64> KeyValueStore::integer(const QString& key) const
{
    const auto it = m_values.find(key);
    // The kind must match exactly: a value held as Double is not converted and gives nothing.
    if (it == m_values.end() || !std::holds_alternative<qint64>(it->second))
        return std::nullopt;
    return std::get<qint64>(it->second);
}

bool KeyValueStore::set(const QString& key, SettingsValue value)
{
    // Memory is updated first because persist writes out the map, not the argument.
    m_values[key] = std::move(value);
    return persist();
}

bool KeyValueStore::remove(const QString& key)
{
    // Removing an absent key counts as success and skips the file write.
    if (m_values.erase(key) == 0)
        return true;
    return persist();
}

bool KeyValueStore::persist() const
{
    Json root = Json::object();
    // The map is sorted and the ordered JSON type keeps insertion order, so keys always land in
    // the file in the same order.
    for (const auto& [key, value] : m_values)
        root[key.toStdString()] = encodeValue(value);
    const std::string text = root.dump(1);

    // The folder has to exist before the open, since QSaveFile creates its temporary file beside
    // the target.
    makePrivateFolder(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        logError(QStringLiteral("写入配置文件失败: ") + file.errorString());
        return false;
    }
    // Set on the temporary file, so the renamed result is never readable by others.
    file.setPermissions(kOwnerOnlyFile);
    // A short write returns before the commit; the temporary file is then discarded and the
    // previous file stays in place.
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
        logError(QStringLiteral("写入配置文件失败: ") + file.errorString());
        return false;
    }
    return true;
}

} // namespace vantelo
