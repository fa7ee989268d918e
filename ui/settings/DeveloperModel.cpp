/*
 * Gives a page access to the debug flag, the log viewer, the local database tables and the audio
 * output devices. Settings are written to the language section and announced through changed.
 * Devices take a longer way round: they are read from the media engine, a choice is sent to the
 * current back end, and the engine's own signals then refresh the list.
 */
#include "ui/settings/DeveloperModel.h"

#include "core/async/StartLogged.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "playback/mpv/MpvEngine.h"
#include "playback/player/PlayerBackend.h"
#include "store/db/PlaylistQueries.h"
#include "store/db/SongQueries.h"
#include "ui/router/AppRouter.h"

#include <QVariantMap>

namespace vantelo {

namespace {
const Message kDeveloperTitle{"developerTitle", "开发者", "開發者", "Desarrollador", "Developer"};
const Message kDeveloperLog{"developerLog", "日志", "日誌", "Registro", "Log"};
const Message kDeveloperLogLevel{"developerLogLevel", "日志级别", "日誌級別", "Nivel de registro", "Log Level"};
const Message kDeveloperSaved{"developerSaved", "保存成功，重启应用后生效", "保存成功，重啟應用後生效",
                              "Guardado. Reinicia la app", "Saved successfully, effective on next launch"};
const Message kDeveloperMisc{"developerMisc", "杂项", "雜項", "Misceláneos", "Miscellaneous"};
const Message kDeveloperClearCache{"developerClearCache", "清理数据库缓存", "清理數據庫緩存",
                                   "Limpiar caché de la base de datos", "Clear Database Cache"};
const Message kDeveloperWarning{"developerWarning", "警告", "警告", "Advertencia", "Warning"};
const Message kDeveloperContinue{"developerContinue", "继续操作?", "繼續操作?", "¿Continuar operación?",
                                 "Continue Operation?"};
const Message kDeveloperConfirm{"developerConfirm", "确定", "確定", "Confirmar", "Confirm"};
const Message kDeveloperCancel{"developerCancel", "取消", "取消", "Cancelar", "Cancel"};
const Message kDeveloperDone{"developerDone", "操作成功", "操作成功", "Operación exitosa", "Operation successful"};
const Message kDeveloperOutput{"developerOutputDevice", "音频输出设备", "音頻輸出設備", "Dispositivo de salida",
                               "Audio Output Device"};

// Owns nothing of the page: the database lives for the run.
QCoro::Task<> clearLocalTables(LibraryDatabase* database)
{
    // The steps run one after the other: playlists are deleted once the songs are done, and
    // success is reported after both. Each temporary query object lives until its awaited
    // statement ends.
    co_await SongQueries(*database).deleteAllLocalSongs();
    co_await PlaylistQueries(*database).deleteAllLocalPlaylists();
    showSuccessToast(kDeveloperDone.text());
}
} // namespace

DeveloperModel::DeveloperModel(QObject* parent) : SettingsPageModel(parent)
{
    // The engine is reached through the services, which are not there yet during construction, so
    // each change looks for it again.
    connect(this, &SettingsPageModel::changed, this, &DeveloperModel::followEngine);
}

void DeveloperModel::followEngine()
{
    MpvEngine* engine = m_services ? m_services->mediaEngine() : nullptr;
    if (!engine)
        return;
    // changed can fire many times for the same engine. Without dropping the old connections, three
    // changes would give three devicesChanged for one engine signal. This removes every connection
    // from the engine to this object, so any further one has to be made below.
    disconnect(engine, nullptr, this, nullptr);
    connect(engine, &MpvEngine::audioDevicesChanged, this, &DeveloperModel::devicesChanged);
    connect(engine, &MpvEngine::audioDeviceChanged, this, &DeveloperModel::devicesChanged);
    emit devicesChanged();
}

int DeveloperModel::logLevel() const
{
    // Before the section is loaded the level reads 0, the same as INFO.
    if (!m_services || !m_services->settings().language.isLoaded())
        return 0;
    return m_services->settings().language.read().isDebugMode() ? 1 : 0;
}

QVariantList DeveloperModel::logLevelChoices() const
{
    // The values must stay those that logLevel returns and chooseLogLevel accepts.
    return {QVariantMap{{QStringLiteral("value"), 0}, {QStringLiteral("label"), QStringLiteral("INFO")}},
            QVariantMap{{QStringLiteral("value"), 1}, {QStringLiteral("label"), QStringLiteral("DEBUG")}}};
}

QVariantList DeveloperModel::devices() const
{
    MpvEngine* engine = m_services ? m_services->mediaEngine() : nullptr;
    if (!engine)
        return {};
    QVariantList devices;
    for (const AudioDevice& device : engine->audioDevices())
        devices.append(QVariantMap{{QStringLiteral("name"), device.name},
                                   {QStringLiteral("description"), device.description},
                                   {QStringLiteral("current"), device.name == engine->audioDevice()}});
    return devices;
}

void DeveloperModel::chooseLogLevel(int level)
{
    // Levels other than 0 and 1 are refused, so nothing is stored and no message appears.
    if (!m_services || !m_services->settings().language.isLoaded() || (level != 0 && level != 1))
        return;
    m_services->settings().language.get().debugMode = level == 1;
    saveSection(m_services->settings().language);
    // Besides refreshing logLevel, this runs followEngine again, which is connected to the same
    // signal.
    emit changed();
    showSuccessToast(kDeveloperSaved.text());
}

bool DeveloperModel::openLog()
{
    // False without services; otherwise the router's own answer.
    return m_services && m_services->router().pushNamed(QStringLiteral("logViewer"));
}

void DeveloperModel::clearDatabaseCache()
{
    if (!m_services || !m_services->database())
        return;
    startLogged(clearLocalTables(m_services->database()), "clearDatabaseCache");
}

void DeveloperModel::chooseDevice(const QString& name)
{
    PlayerBackend* backend = m_services ? m_services->currentBackend() : nullptr;
    // An empty name is ignored rather than passed on as a device.
    if (!backend || name.isEmpty())
        return;
    // "audio-device" is mpv's property name. Nothing is marked as current here; the list follows
    // once the engine reports the change.
    startLogged(backend->setEngineProperty(QStringLiteral("audio-device"), name), "setAudioDevice");
}

} // namespace vantelo
