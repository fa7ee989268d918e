#include "core/settings/SettingsStore.h"

#include "core/settings/SavedPlayQueue.h"
#include "core/settings/StoreWrites.h"
#include "core/storage/AppPaths.h"
#include "core/text/NestingDepth.h"

#include <QDir>
#include <memory>

namespace vantelo {

namespace {

struct StoreState {
    std::unique_ptr<KeyValueStore> store;
    int version = 0;
};

StoreState& storeState()
{
    static StoreState s;
    return s;
}

} // namespace

QCoro::Task<> openSettingsStore()
{
    openSettingsStoreAt(QDir(AppPaths::configDir()).filePath(QStringLiteral("settings.json")));
    co_return;
}

void openSettingsStoreAt(const QString& filePath) { storeState().store = std::make_unique<KeyValueStore>(filePath); }

void closeSettingsStore()
{
    cancelPendingPlayQueueSave();
    storeState().store.reset();
    waitForStoreWrites();
    storeState().version = 0;
}

KeyValueStore* settingsStoreHandle() { return storeState().store.get(); }

std::optional<Json> readSettingsJson(const QString& key)
{
    const KeyValueStore* store = settingsStoreHandle();
    if (!store)
        return std::nullopt;
    const auto text = store->string(key);
    if (!text || text->isEmpty())
        return std::nullopt;
    const QByteArray utf8 = text->toUtf8();
    // Section readers copy values recursively: a section nested too deeply is unreadable.
    Json json = parseJsonWithinDepth<Json>(std::string_view(utf8.constData(), size_t(utf8.size())));
    if (!json.is_object())
        throw SettingsReadError(std::string("expected a JSON object, found ") + json.type_name());
    return json;
}

void logSettingsReadFailure(const QString& key, const std::exception& error)
{
    logError(QStringLiteral("读取配置 ") + key + QStringLiteral(" 失败: ") + QString::fromUtf8(error.what()));
}

bool saveSettingsSection(const QString& key, const Json& json)
{
    KeyValueStore* store = settingsStoreHandle();
    if (!store)
        return false;
    return store->set(key, QString::fromStdString(json.dump()));
}

int settingsVersion() { return storeState().version; }

void setSettingsVersion(int version) { storeState().version = version; }

int readSettingsVersion()
{
    const KeyValueStore* store = settingsStoreHandle();
    if (!store)
        return 0;
    return int(store->integer(QString::fromLatin1(kSettingsVersionKey)).value_or(0));
}

bool writeSettingsVersion()
{
    KeyValueStore* store = settingsStoreHandle();
    if (!store)
        return false;
    return store->set(QString::fromLatin1(kSettingsVersionKey), qint64(storeState().version));
}

void removeSavedPlayQueue()
{
    cancelPendingPlayQueueSave();
    if (KeyValueStore* store = settingsStoreHandle())
        store->remove(QString::fromLatin1(kSavedPlayQueueKey));
}

} // namespace vantelo
