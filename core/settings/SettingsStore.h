#pragma once

// The settings store: the preferences file of one run and the section API
// every settings record goes through.
//
// Each section is one JSON text under its key (a "String" value); the
// configuration version is an "Int" under "version". Until the store is
// opened, reads give nothing and saves do nothing.

#include "core/logging/Log.h"
#include "core/settings/KeyValueStore.h"
#include "core/settings/SettingsJson.h"

#include <QCoroTask>
#include <QString>
#include <exception>
#include <memory>
#include <optional>

namespace vantelo {

inline constexpr const char* kSettingsVersionKey = "version";
inline constexpr const char* kSavedPlayQueueKey = "last_playlist";
inline constexpr int kCurrentSettingsVersion = 3;

// "读取配置 <key> 失败: <error>" at error level.
void logSettingsReadFailure(const QString& key, const std::exception& error);

class PlayQueueSaveDebounce;

// One settings file, its in-memory configuration version and the play queue
// saved in it. The application context owns the run's store; tests open their
// own on a file of their own.
class SettingsStore {
public:
    SettingsStore();
    // Opened on `filePath` at once.
    explicit SettingsStore(const QString& filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // "settings.json" in the application's config folder.
    static QString defaultFilePath();
    // Opens the store on the default file and loads every stored value.
    // Start-up calls it before loadAllSettings.
    QCoro::Task<> open();
    // Opens (or reopens) the store on a given file.
    void openAt(const QString& filePath);
    // Back to the closed state: drops a pending queue save and the version.
    void close();
    bool isOpen() const { return m_values != nullptr; }
    // The open file's values, or nullptr while closed.
    KeyValueStore* values() const { return m_values.get(); }

    // The decoded JSON object under `key`; nothing when the store is closed,
    // the key is absent or the text is empty. Throws (nlohmann parse error or
    // SettingsReadError) when the text is not JSON (or is nested deeper than
    // kMaxNestingDepth) or not a JSON object.
    std::optional<Json> readJson(const QString& key) const;

    // readJson, then the section reader; failures propagate.
    template<typename Reader>
    auto readSection(const QString& key, Reader&& reader) const
        -> std::optional<std::decay_t<std::invoke_result_t<Reader, const Json&>>>
    {
        auto json = readJson(key);
        if (!json)
            return std::nullopt;
        return std::forward<Reader>(reader)(*json);
    }

    // The stored section, or `defaultRecord` when it is absent (nothing
    // logged) or fails to read (one failure line logged). Never throws.
    template<typename Record, typename Reader>
    Record loadSection(const QString& key, Reader&& reader, Record defaultRecord) const
    {
        try {
            if (auto record = readSection(key, std::forward<Reader>(reader)))
                return std::move(*record);
        } catch (const std::exception& error) {
            logSettingsReadFailure(key, error);
        }
        return defaultRecord;
    }

    template<SettingsRecord Record>
    Record loadSection() const
    {
        return loadSection(QString::fromLatin1(Record::sectionKey), &Record::fromJson, Record{});
    }

    // As loadSection without a default: nothing when absent or failed.
    template<typename Reader>
    auto loadOptionalSection(const QString& key, Reader&& reader) const
        -> std::optional<std::decay_t<std::invoke_result_t<Reader, const Json&>>>
    {
        try {
            return readSection(key, std::forward<Reader>(reader));
        } catch (const std::exception& error) {
            logSettingsReadFailure(key, error);
        }
        return std::nullopt;
    }

    // Writes the JSON text of a section under `key` as a "String" value. False
    // when the store is closed or the file write failed; callers need not look.
    bool saveSection(const QString& key, const Json& json);

    template<SettingsRecord Record>
    bool saveSection(const Record& record)
    {
        return saveSection(QString::fromLatin1(Record::sectionKey), record.toJson());
    }

    // The in-memory configuration version (0 until loadAllSettings reads it).
    int version() const { return m_version; }
    void setVersion(int version) { m_version = version; }
    // The stored "version", 0 when absent or while the store is closed.
    int readVersion() const;
    // Writes the in-memory version under "version" as an "Int".
    bool writeVersion();

    // The play queue saved under "last_playlist" as read at start-up: its JSON
    // object (read into a queue by the playback side), or none when nothing
    // was saved or the text did not read.
    std::optional<Json>& savedPlayQueue() { return m_savedPlayQueue; }
    // Saves the play queue under "last_playlist" one second (on the
    // application clock) after the last request: each request restarts the
    // wait, so a burst of requests writes once, with the latest queue.
    void requestSavePlayQueue(Json queue);
    // Drops a requested save that has not run yet.
    void cancelPendingPlayQueueSave();
    bool isPlayQueueSavePending() const;
    // Removes the saved play queue from the store (memory and file) and drops
    // a debounced save of it that has not run yet, so a cleared queue stays
    // cleared.
    void removeSavedPlayQueue();

private:
    std::unique_ptr<KeyValueStore> m_values;
    int m_version = 0;
    std::optional<Json> m_savedPlayQueue;
    std::unique_ptr<PlayQueueSaveDebounce> m_queueSave;
};

} // namespace vantelo
