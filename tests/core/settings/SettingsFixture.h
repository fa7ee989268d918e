#pragma once

#include "core/logging/Log.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SettingsStore.h"

#include "FakeClock.h"
#include "TestSecrets.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace vantelo::test {

// Own folders, a fake clock, debug logging to a file, an open settings store of its own
// and an in-memory secret store.
class SettingsFixture : public ::testing::Test {
protected:
    SettingsFixture()
    {
        initLogger(true);
        settingsStore.openAt(storePath());
    }
    ~SettingsFixture() override
    {
        settingsStore.close();
        shutdownLogger();
    }

    QString storePath() const { return QDir(dirs.configHome()).filePath(QStringLiteral("settings.json")); }
    KeyValueStore& store() { return *settingsStore.values(); }

    // Reopens the store from its file, as the next start would.
    void restart() { settingsStore.openAt(storePath()); }

    void putText(const char* key, const QString& text) { store().set(QString::fromLatin1(key), text); }
    void putJson(const char* key, const Json& json) { putText(key, QString::fromStdString(json.dump())); }
    // The stored text of a section, decoded; null when absent.
    Json storedJson(const char* key)
    {
        const auto text = store().string(QString::fromLatin1(key));
        return text ? Json::parse(text->toStdString()) : Json();
    }
    QString storedText(const char* key) { return store().string(QString::fromLatin1(key)).value_or(QString()); }

    // The messages written to the log so far (level prefixes removed).
    QStringList logMessages()
    {
        flushLog();
        QFile file(QDir(logFolderPath()).filePath(logFileName(clock->now().date())));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList messages;
        static const QRegularExpression prefix(QStringLiteral("^\\s*[A-Z]+ \\S+ "));
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.contains(QLatin1String("(+")))
                continue; // the time line of an entry
            if (!line.trimmed().isEmpty())
                messages << QString(line).remove(prefix);
        }
        return messages;
    }
    QStringList logMessagesContaining(const QString& part) { return logMessages().filter(part); }

    TempAppDirs dirs;
    ScopedFakeClock clock;
    // This test's settings file, open on a file of its own folders.
    SettingsStore settingsStore;
    // This test's settings sections, empty until a test fills them.
    SettingsSections sections{settingsStore};
    std::unique_ptr<SecretStore> secrets = memorySecretStore();
};

} // namespace vantelo::test
