#pragma once

// The settings store: the process-wide preferences store and the section API
// every settings record goes through.
//
// Each section is one JSON text under its key (a "String" value); the
// configuration version is an "Int" under "version". Until openSettingsStore
// has run, reads give nothing and saves do nothing.

#include "core/logging/Log.h"
#include "core/settings/KeyValueStore.h"
#include "core/settings/SettingsJson.h"

#include <QCoroTask>
#include <QString>
#include <exception>
#include <optional>

namespace vantelo {

inline constexpr const char* kSettingsVersionKey = "version";
inline constexpr const char* kSavedPlayQueueKey = "last_playlist";
inline constexpr int kCurrentSettingsVersion = 3;

// Opens the store file "settings.json" in the application's config folder and
// loads every stored value. Start-up calls it before loadAllSettings.
QCoro::Task<> openSettingsStore();
// Opens the store on a given file (synchronous; the async form calls it).
void openSettingsStoreAt(const QString& filePath);
// Back to the closed state (tests; the application never closes the store).
void closeSettingsStore();
// The open store, or nullptr while closed.
KeyValueStore* settingsStoreHandle();

// The decoded JSON object under `key`; nothing when the store is closed, the
// key is absent or the text is empty. Throws (nlohmann parse error or
// SettingsReadError) when the text is not JSON (or is nested deeper than
// kMaxNestingDepth) or not a JSON object.
std::optional<Json> readSettingsJson(const QString& key);

// "读取配置 <key> 失败: <error>" at error level.
void logSettingsReadFailure(const QString& key, const std::exception& error);

// readSettingsJson, then the section reader; failures propagate.
template<typename Reader>
auto readSettingsSection(const QString& key, Reader&& reader)
    -> std::optional<std::decay_t<std::invoke_result_t<Reader, const Json&>>>
{
    auto json = readSettingsJson(key);
    if (!json)
        return std::nullopt;
    return std::forward<Reader>(reader)(*json);
}

// The stored section, or `defaultRecord` when it is absent (nothing logged) or
// fails to read (one failure line logged). Never throws.
template<typename Record, typename Reader>
Record loadSettingsSection(const QString& key, Reader&& reader, Record defaultRecord)
{
    try {
        if (auto record = readSettingsSection(key, std::forward<Reader>(reader)))
            return std::move(*record);
    } catch (const std::exception& error) {
        logSettingsReadFailure(key, error);
    }
    return defaultRecord;
}

template<SettingsRecord Record>
Record loadSettingsSection()
{
    return loadSettingsSection(QString::fromLatin1(Record::sectionKey), &Record::fromJson, Record{});
}

// As loadSettingsSection without a default: nothing when absent or failed.
template<typename Reader>
auto loadOptionalSettingsSection(const QString& key, Reader&& reader)
    -> std::optional<std::decay_t<std::invoke_result_t<Reader, const Json&>>>
{
    try {
        return readSettingsSection(key, std::forward<Reader>(reader));
    } catch (const std::exception& error) {
        logSettingsReadFailure(key, error);
    }
    return std::nullopt;
}

// Writes the JSON text of a section under `key` as a "String" value. False when
// the store is closed or the file write failed; callers need not look.
bool saveSettingsSection(const QString& key, const Json& json);

template<SettingsRecord Record>
bool saveSettingsSection(const Record& record)
{
    return saveSettingsSection(QString::fromLatin1(Record::sectionKey), record.toJson());
}

// The in-memory configuration version (0 until loadAllSettings reads it).
int settingsVersion();
void setSettingsVersion(int version);
// The stored "version", 0 when absent or while the store is closed.
int readSettingsVersion();
// Writes the in-memory version under "version" as an "Int".
bool writeSettingsVersion();

// Removes the saved play queue from the store (memory and file) and drops a
// debounced save of it that has not run yet, so a cleared queue stays cleared.
void removeSavedPlayQueue();

} // namespace vantelo
