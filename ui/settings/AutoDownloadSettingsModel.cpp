/*
 * Fills the automatic download page with song lists and qualities, and stores what is ticked. The
 * choices are put together on each read from the current server's type, the playlists held in
 * m_playlists and the keys stored in the transform settings. Calling refresh starts a database
 * read that replaces m_playlists; until it ends, the rows show the playlists held before. Setters
 * change the section, save it and then emit changed, so QML rereads the rows.
 */
#include "ui/settings/AutoDownloadSettingsModel.h"

#include "core/async/StartLogged.h"
#include "core/text/Message.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/PlaylistQueries.h"
#include "ui/settings/AutoDownloadChoices.h"
#include "ui/settings/QualityChoiceRows.h"

#include <QVariantMap>

namespace vantelo {

namespace {
const Message kAutoDownloadTitle{"autoDownloadTitle", "自动下载", "自動下載", "Descarga automática",
                                 "Download When Launched"};
const Message kAutoDownloadPlaylist{"autoDownloadPlaylist", "歌单", "歌單", "Lista de reproducción", "Playlist"};
const Message kAutoDownloadWifiNote{
    "autoDownloadWifiNote", "应用启动后，如果处于 Wi-Fi 网络，则会自动下载歌单内的歌曲。",
    "應用啟動後，如果處於 Wi-Fi 網絡，則會自動下載歌單內的歌曲。", "Descarga automática en Wi-Fi.",
    "After the application starts, if it is on a Wi-Fi network, it will automatically download the songs in the "
    "playlist."};
const Message kAutoDownloadQuality{"autoDownloadQuality", "下载音质", "下載音質", "Calidad de descarga",
                                   "Download Audio Quality"};

// Empty when there are no services or no current server; autoDownloadChoices accepts that.
std::optional<MusicServerType> serverTypeInUse(const SettingsPageServices* services)
{
    const ServerConfigPtr current = services ? currentServerRecord(services->servers()) : nullptr;
    return current ? std::optional<MusicServerType>(current->serverType) : std::nullopt;
}
} // namespace

AutoDownloadSettingsModel::AutoDownloadSettingsModel(QObject* parent) : SettingsPageModel(parent) {}

bool AutoDownloadSettingsModel::loaded() const { return m_services && m_services->settings().transform.isLoaded(); }

QVariantList AutoDownloadSettingsModel::choices() const
{
    // Before the settings are loaded the list is empty, so the rows appear with nothing ticked.
    const QStringList chosen = loaded() ? m_services->settings().transform.read().autoDownloadSources() : QStringList();
    QVariantList rows;
    for (const AutoDownloadChoice& choice : autoDownloadChoices(serverTypeInUse(m_services), m_playlists))
        rows << QVariantMap{{QStringLiteral("key"), choice.key},
                            {QStringLiteral("text"), choice.text},
                            {QStringLiteral("checked"), chosen.contains(choice.key)}};
    return rows;
}

QVariantList AutoDownloadSettingsModel::qualities() const
{
    return qualityChoiceRows(loaded() ? m_services->settings().transform.read().autoDownloadAudioQuality
                                      : AudioQuality::origin);
}

void AutoDownloadSettingsModel::setChoice(const QString& key, bool on)
{
    if (!loaded())
        return;
    TransformSettings& transform = m_services->settings().transform.get();
    // Starts from the stored keys, not from the rows shown, so a ticked playlist that has no row
    // at the moment keeps its place when another one is changed.
    QStringList chosen = transform.autoDownloadSources();
    if (on)
        chosen.append(key);
    else
        chosen.removeOne(key);
    transform.autoDownloadSongTypes = chosen;
    saveSection(m_services->settings().transform);
    emit changed();
}

void AutoDownloadSettingsModel::chooseQuality(int quality)
{
    // Refuses numbers that are not a real quality before the cast; unknown has to stay after the
    // real ones in the enum.
    if (!loaded() || quality < 0 || quality >= int(AudioQuality::unknown))
        return;
    m_services->settings().transform.get().autoDownloadAudioQuality = AudioQuality(quality);
    saveSection(m_services->settings().transform);
    emit changed();
}

void AutoDownloadSettingsModel::refresh()
{
    // Sent at once so that the server type and the settings are read again without waiting for the
    // database; loadPlaylists sends it a second time when the playlists are there.
    emit changed();
    startLogged(loadPlaylists(), "autoDownloadPlaylists");
}

QCoro::Task<> AutoDownloadSettingsModel::loadPlaylists()
{
    LibraryDatabase* database = m_services ? m_services->database() : nullptr;
    const ServerConfigPtr current = m_services ? currentServerRecord(m_services->servers()) : nullptr;
    // Leaving here keeps the playlists from the last successful read.
    if (!database || !current || !database->isOpen())
        co_return;
    // The wait is tied to the model's lifetime, because the lines after it write to members and
    // must not run once the model is destroyed.
    const QList<PlaylistEntity> stored = co_await m_lifetime.guarded(
        PlaylistQueries(*database).querySongListsOfServer(current->id(), current->selectedSectionKey));
    // Cleared only after the wait, so the old rows stay readable during the query. Nothing
    // suspends between here and the signal, so QML does not see a half-filled list.
    m_playlists.clear();
    for (const PlaylistEntity& playlist : stored)
        m_playlists.append(playlist);
    emit changed();
}

} // namespace vantelo
