/*
 * Covers both halves of removing the surplus copies of a song: the texts to ask with, and the
 * deletion itself. The two functions share no state; they are tied only by the same list and the
 * same `keep`, a zero-based position in it. The caller asks first and starts the deletion once the
 * user agrees, since the deletion asks nothing itself.
 */
#include "library/tools/DuplicateDeletion.h"

#include "core/text/Message.h"

namespace vantelo {

namespace {

const Message kDeleteDuplicatesWarning{"deleteDuplicatesWarning", "警告", "警告", "Advertencia", "Warning"};
const Message kDeleteDuplicatesConfirm{"deleteDuplicatesConfirm", "确定", "確定", "Confirmar", "Confirm"};
const Message kDeleteDuplicatesCancel{"deleteDuplicatesCancel", "取消", "取消", "Cancelar", "Cancel"};
// The question around the kept copy's title.
const Message kDeleteDuplicatesBefore{"deleteDuplicatesBefore", "确定要从服务器删除与「", "確定要從伺服器刪除與「",
                                      "¿Confirmas eliminar del servidor las canciones duplicadas de «",
                                      "Are you sure you want to delete the duplicate songs of \""};
const Message kDeleteDuplicatesAfter{"deleteDuplicatesAfter", "」重复的歌曲吗？", "」重複的歌曲嗎？", "»?",
                                     "\" from the server?"};

} // namespace

DuplicateDeletionQuestion confirmDeleteDuplicates(const QList<SongEntity>& songs, qsizetype keep)
{
    // A `keep` outside the list gives an empty title instead of reading past its end.
    const QString title = keep >= 0 && keep < songs.size() ? songs[keep].title : QString();
    return {kDeleteDuplicatesWarning.text(), kDeleteDuplicatesBefore.text() + title + kDeleteDuplicatesAfter.text(),
            kDeleteDuplicatesConfirm.text(), kDeleteDuplicatesCancel.text()};
}

QCoro::Task<Outcome> deleteOtherDuplicates(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                           QList<SongEntity> songs, qsizetype keep, SongFileFolders folders,
                                           AppEventBus& bus, PlayerController* player)
{
    // Copies are told apart by position, not by id or title: with three songs and `keep` 1, songs
    // 0 and 2 go on to deleteSongFiles.
    QList<SongEntity> others;
    for (qsizetype i = 0; i < songs.size(); ++i)
        if (i != keep)
            others << songs[i];
    co_return co_await deleteSongFiles(servers, database, std::move(others), true, std::move(folders), bus, player);
}

} // namespace vantelo
