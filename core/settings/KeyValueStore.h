#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <variant>

namespace vantelo {

// The value kinds the preferences store knows.
enum class SettingsValueKind { Bool, Double, Int, String, StringList };

using SettingsValue = std::variant<bool, double, qint64, QString, QStringList>;

SettingsValueKind kindOf(const SettingsValue& value);

// The preferences store behind the settings: typed values under string keys,
// all loaded into memory when the store is made and kept in one JSON file.
// Reads come from memory. A write changes memory at once and then rewrites the
// whole file atomically (QSaveFile), so a crash mid-write leaves the previous
// file and every write carries every key: two saves in one run never lose each
// other's section. The file is readable by the user only.
class KeyValueStore {
public:
    // Loads `filePath`; a missing file is an empty store. An unreadable file
    // (one nested too deeply included) is logged, moved aside (".broken") and
    // the store starts empty.
    explicit KeyValueStore(QString filePath);

    const QString& filePath() const { return m_filePath; }

    std::optional<SettingsValue> value(const QString& key) const;
    bool contains(const QString& key) const { return m_values.contains(key); }
    QStringList keys() const;

    // Values of one kind; nothing when the key is absent or holds another kind.
    std::optional<QString> string(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;

    // Both return whether the file write succeeded; memory changes either way.
    bool set(const QString& key, SettingsValue value);
    bool remove(const QString& key);

private:
    void load();
    bool persist() const;

    QString m_filePath;
    std::map<QString, SettingsValue> m_values;
};

} // namespace vantelo
