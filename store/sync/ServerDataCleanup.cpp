/*
 * Clears one server's rows through a fixed chain of awaited deletes, each handing its row count to
 * the log helper before the next one starts.
 */
#include "store/sync/ServerDataCleanup.h"

#include "core/logging/Log.h"
#include "store/db/AlbumQueries.h"
#include "store/db/ArtistQueries.h"
#include "store/db/FolderQueries.h"
#include "store/db/PlaylistQueries.h"
#include "store/db/SongQueries.h"
#include "store/download/DownloadTaskTable.h"

#include <optional>

namespace vantelo {

namespace {

// `suffix` is UTF-8 and follows the number directly, so it brings its own measure word: 12 songs
// log as "清理12条歌曲记录".
void logServerRowsCleared(int rows, const char* suffix)
{
    logDebug(QStringLiteral("清理") + QString::number(rows) + QString::fromUtf8(suffix));
}

} // namespace

// Both arguments are taken by value because the coroutine frame must keep them across every wait;
// a reference could dangle once the caller moves on.
QCoro::Task<> deleteServerData(WeakRef<LibraryDatabase> database, QString serverId)
{
    const std::optional<QString> everySection;
    logServerRowsCleared(co_await ArtistQueries(database).deleteArtistsOfServer(serverId), "条艺术家记录");
    logServerRowsCleared(co_await AlbumQueries(database).deleteAlbumsOfServer(serverId), "条专辑记录");
    logServerRowsCleared(co_await PlaylistQueries(database).deleteRelationsOfServer(serverId), "条歌单关联记录");
    logServerRowsCleared(co_await PlaylistQueries(database).deleteSongListsOfServer(serverId, everySection), "条歌单记录");
    logServerRowsCleared(co_await DownloadTaskTable(database).deleteDownloadTasksOfServer(serverId, everySection), "个下载任务");
    logServerRowsCleared(co_await FolderQueries(database).deleteFoldersOfServer(serverId, everySection), "个文件夹记录");
    logServerRowsCleared(co_await SongQueries(database).deleteSongsOfServer(serverId, everySection), "条歌曲记录");
}

} // namespace vantelo
