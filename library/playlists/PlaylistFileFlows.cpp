/*
 * Runs the two user-driven playlist file flows, import and export, as coroutines that end in an
 * outcome for the caller to show. Import goes from the sync confirmation to the file choice,
 * parses the file, settles the target playlist, matches the entries against the local library and
 * sends the matched ids to the server in one update. Export asks for the format first, because
 * both the suggested name and the file filter depend on it, then for the path, and writes last.
 * Closing a dialog ends a flow early without an error.
 */
#include "library/playlists/PlaylistFileFlows.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/text/CommonMessages.h"
#include "core/text/Message.h"
#include "model/outcome/Outcome.h"
#include "library/actions/ActionMessages.h"
#include "library/playlists/PlaylistDialogs.h"
#include "library/playlists/PlaylistFiles.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/SongQueries.h"

#include <QFileInfo>

namespace vantelo {

namespace {

const Message kInfo{"info", "信息", "信息", "Información", "Info"};
const Message kSyncFirst{"importPlaylistSyncFirst", "导入歌单前，请确保服务端数据已完全同步至本地",
                         "導入歌單前，請確保服務端數據已完全同步至本地",
                         "Asegúrate de que los datos del servidor estén sincronizados localmente antes de importar listas",
                         "Before importing the playlist, please ensure that the server data is fully synchronized to the local"};
const Message kContinue{"continue", "继续", "繼續", "Continuar", "Continue"};
const Message kCancel{"cancel", "取消", "取消", "Cancelar", "Cancel"};
const Message kImportPlaylist{"importPlaylist", "导入歌单", "導入歌單", "Importar lista", "Import Playlist"};
const Message kNoFileSelected{"noFileSelected", "未选择文件", "未選擇文件", "Archivo no seleccionado", "No file selected"};
const Message kNoSongFound{"noSongFound", "未找到歌曲", "未找到歌曲", "Canción no encontrada", "No song found"};
const Message kExportPlaylist{"exportPlaylist", "导出歌单", "導出歌單", "Exportar lista", "Export Playlist"};
const Message kChooseFormat{"chooseExportFormat", "请选择要导出的歌单格式", "請選擇要導出的歌單格式",
                            "Selecciona formato para exportar listas", "Please select the playlist format to export"};
const Message kExportSuccess{"exportSuccess", "导出成功", "導出成功", "Exportado con éxito", "Export Success"};
const Message kExportFailed{"exportFailed", "导出失败", "導出失敗", "Error al exportar", "Export Failed"};

// The file's content by its extension (the text after the last "."); none
// for an extension without a handler.
std::optional<PlaylistFileContent> contentOf(const ChosenFile& file)
{
    // "road.trip.m3u8" gives "m3u8". A name without a dot gives the whole name, so a file called
    // just "txt" is read as text.
    const QString extension = file.name.section(QLatin1Char('.'), -1);
    const std::unique_ptr<PlaylistFileHandler> handler = playlistFileHandlerFor(extension);
    if (!handler)
        return std::nullopt;
    // A PlaylistFileError from here is not handled in this function; it reaches the catch in
    // importPlaylistFile and becomes the import-failed outcome.
    return handler->parse(file.content);
}

// The matched song ids, in file order; an id may repeat.
QCoro::Task<QStringList> matchEntries(WeakRef<LibraryDatabase> database, QList<PlaylistFileEntry> entries,
                                      QString serverId)
{
    SongQueries songs(database);
    QStringList ids;
    for (const PlaylistFileEntry& entry : entries) {
        // One lookup per entry, awaited in turn, which keeps the ids in file order. When several
        // songs match, the first is taken; an entry without a match is logged and left out, so the
        // result can be shorter than the file.
        const QList<SongEntity> found = co_await songs.matchImportedSong(entry.artist, entry.path, entry.title, serverId);
        if (found.isEmpty())
            appLog(QStringLiteral("未找到歌曲：") + entry.title);
        else
            ids.append(found.first().id);
    }
    logDebug(QStringLiteral("共匹配到") + QString::number(ids.size()) + QStringLiteral("首歌曲"));
    co_return ids;
}

} // namespace

QCoro::Task<Outcome> importPlaylistFile(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                        PlaylistDialogs& dialogs, std::function<void()> playlistsChanged,
                                        std::optional<QString> playlistId, BusyScope busy)
{
    // The server is picked once, before any dialog, and the same record serves the whole import:
    // its client receives the songs and its id limits the matching.
    const ServerConfigPtr record = currentServerRecord(servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return Outcome::warning(msg::notConnectedToMusicService.text());
    const std::optional<bool> goOn =
        co_await dialogs.askInfo(kInfo.text(), kSyncFirst.text(), kContinue.text(), kCancel.text());
    // The comparison is also true for an empty optional, so closing the dialog ends the import
    // just as the cancel button does.
    if (goOn != true)
        co_return Outcome::none();
    // From the file choice to the end of the import; closed before the outcome is shown.
    const std::shared_ptr<void> loading = busyWhile(busy);
    try {
        const QStringList extensions =
            playlistFileExtensions(PlaylistFileType::m3u8) + playlistFileExtensions(PlaylistFileType::txt);
        const std::optional<ChosenFile> file = co_await dialogs.openFile(kImportPlaylist.text(), extensions);
        if (!file)
            co_return Outcome::info(kNoFileSelected.text());
        const std::optional<PlaylistFileContent> content = contentOf(*file);
        // Checked before a playlist is created, so an unsupported or empty file leaves nothing
        // behind on the server.
        if (!content || content->entries.isEmpty())
            co_return Outcome::info(kNoSongFound.text());
        std::optional<QString> target = playlistId;
        if (!target) {
            // The name inside the file wins. Otherwise the file name loses just its last
            // extension: "road.trip.m3u8" becomes "road.trip".
            const QString name = content->name.value_or(QFileInfo(file->name).completeBaseName());
            // Created without songs: a new playlist and an existing one then both receive theirs
            // through the same update below.
            target = co_await client->createPlaylist(name, {});
        }
        if (!target)
            co_return Outcome::error(msg::importFailed.text());
        const QStringList ids = co_await matchEntries(database, content->entries, record->id());
        PlaylistUpdate update;
        update.playlistId = *target;
        update.itemIdsToAdd = idsOf<ItemId>(ids);
        const bool added = co_await client->updatePlaylist(std::move(update));
        if (!added)
            co_return Outcome::error(msg::importFailed.text());
        // Calling an empty std::function throws, and the catch below would then report a finished
        // import as failed.
        if (playlistsChanged)
            playlistsChanged();
        co_return Outcome::success(msg::importSuccess.text());
    } catch (...) {
        logError(QStringLiteral("导入歌单失败：") + errorText(std::current_exception()));
    }
    co_return Outcome::error(msg::importFailed.text());
}

QCoro::Task<Outcome> exportPlaylist(PlaylistDialogs& dialogs, QString playlistName, QList<Song> songs)
{
    // The two buttons stand for the formats here, so false means ".txt" and is a real choice. An
    // empty optional is the one answer that cancels, which is why the next check tests the
    // optional and not the bool in it.
    const std::optional<bool> m3u = co_await dialogs.askInfo(kExportPlaylist.text(), kChooseFormat.text(),
                                                             QStringLiteral(".m3u8"), QStringLiteral(".txt"));
    if (!m3u)
        co_return Outcome::none();
    const PlaylistFileType type = *m3u ? PlaylistFileType::m3u8 : PlaylistFileType::txt;
    const std::optional<QString> path = co_await dialogs.saveFile(
        kExportPlaylist.text(), suggestedPlaylistFileName(playlistName, type), playlistFileExtensions(type));
    if (!path)
        co_return Outcome::none();
    // Both type names are also listed among the extensions of their type, so this lookup finds a
    // handler for either format. A type added later must keep that match, since the pointer is
    // used unchecked.
    const std::unique_ptr<PlaylistFileHandler> handler = playlistFileHandlerFor(playlistFileTypeName(type));
    if (writeTextLines(*path, handler->toLines(playlistName, songs)))
        co_return Outcome::success(kExportSuccess.text());
    co_return Outcome::error(kExportFailed.text());
}

} // namespace vantelo
