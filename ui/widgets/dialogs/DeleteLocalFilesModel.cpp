/*
 * Words the question asked before local song files are deleted and starts the deletion on a yes.
 * The checkbox label doubles as the test for whether a server deletion may be asked for: confirm()
 * reads it again before passing the flag on. The deletion runs in a coroutine with its own copies
 * of the songs and folders, so it doesn't reach back into this object.
 */
#include "ui/widgets/dialogs/DeleteLocalFilesModel.h"

#include "app/outcome/ShowOutcome.h"
#include "core/async/StartLogged.h"
#include "core/text/Message.h"

#include <algorithm>

namespace vantelo {

namespace {

const Message kOneFile{"deleteLocalFileOne", "确定要删除本地文件: %1？", "確定要刪除本地文件: %1？", "¿Eliminar %1?",
                       "Are you sure you want to delete the local file: %1?"};
const Message kSeveralFiles{"deleteLocalFileSeveral", "确定要删除 %1 个本地文件？", "確定要刪除 %1 個本地文件？",
                            "¿Eliminar %1 archivos?", "Are you sure you want to delete %1 local files?"};
const Message kWarning{"deleteLocalFileWarning", "警告", "警告", "Advertencia", "Warning"};
const Message kConfirm{"deleteLocalFileConfirm", "确定", "確定", "Confirmar", "Confirm"};
const Message kCancel{"deleteLocalFileCancel", "取消", "取消", "Cancelar", "Cancel"};
const Message kAlsoServer{"deleteLocalFileAlsoServer", "同时从服务器删除", "同時從服務器刪除",
                          "Eliminar también del servidor", "Also delete from server"};

} // namespace

DeleteLocalFilesModel::DeleteLocalFilesModel(const ServerRegistry& servers, LibraryDatabase& database,
                                             QList<SongEntity> songs, SongFileFolders folders, AppEventBus& bus,
                                             PlayerController* player, QObject* parent)
    : QObject(parent), m_servers(servers), m_database(database), m_songs(std::move(songs)),
      m_folders(std::move(folders)), m_bus(bus), m_player(player)
{
}

QString DeleteLocalFilesModel::title() const { return kWarning.text(); }

QString DeleteLocalFilesModel::message() const
{
    // One song is named by its title; other counts take the plural text, so three songs fill %1
    // with 3 and an empty list with 0.
    if (m_songs.size() == 1)
        return kOneFile.text().arg(m_songs.first().title);
    return kSeveralFiles.text().arg(m_songs.size());
}

QString DeleteLocalFilesModel::confirmLabel() const { return kConfirm.text(); }

QString DeleteLocalFilesModel::cancelLabel() const { return kCancel.text(); }

QString DeleteLocalFilesModel::checkboxLabel() const
{
    // One deletable song is enough: if one of five has canDelete, the box appears and the flag
    // goes along with all five. An empty list gives no box.
    const bool deletable = std::any_of(m_songs.cbegin(), m_songs.cend(), [](const SongEntity& song) { return song.canDelete; });
    return deletable ? kAlsoServer.text() : QString();
}

void DeleteLocalFilesModel::confirm(bool alsoDeleteFromServer)
{
    // The deletion outlives the dialog: it holds only the process-wide services.
    // It runs under the loading overlay and ends with its outcome's toast.
    const bool alsoServer = alsoDeleteFromServer && !checkboxLabel().isEmpty();
    // The lambda captures nothing because captures would go with the temporary lambda when this
    // statement ends, while parameters stay in the coroutine frame. The services are passed by
    // reference and must outlive the deletion.
    startLogged(
        [](const ServerRegistry& servers, LibraryDatabase& database, QList<SongEntity> songs, bool alsoServer,
           SongFileFolders folders, AppEventBus& bus, PlayerController* player) -> QCoro::Task<> {
            co_await withOutcomeShown(underOverlay([&] {
                return deleteSongFiles(servers, database, std::move(songs), alsoServer, std::move(folders), bus,
                                       player);
            }));
        }(m_servers, m_database, m_songs, alsoServer, m_folders, m_bus, m_player),
        "delete song files");
}

} // namespace vantelo
