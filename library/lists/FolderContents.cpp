/*
 * Answers one folder of the library as sub-folders followed by songs. foldersExt asks the server
 * when listsFoldersOnServer allows it and stores the songs that come back; in other cases, and
 * after a failed request, it turns to localFolderContents. That function starts at the named
 * folder or the root, walks the stored tree past folders that only lead to one other folder, and
 * reads each folder's songs through folderSongsQuery.
 */
#include "library/lists/FolderContents.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/text/Pinyin.h"
#include "library/lists/ListRequests.h"
#include "model/lists/SongFilter.h"
#include "model/lists/SortTypeRules.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "store/db/FolderQueries.h"
#include "store/db/SongQueries.h"

#include <stdexcept>

namespace vantelo {

namespace {

// The first filter of the type wins. No such filter gives nullopt, which callers keep apart from a
// filter with empty text.
std::optional<QString> filterText(const ListFilters& filters, FilterType type)
{
    for (const ListFilter& filter : filters)
        if (filter.type == type)
            return filter.text();
    return std::nullopt;
}

// Subsonic, Navidrome and Jellyfin folders are always read from the local copy.
bool listsFoldersOnServer(const MusicServerApi& client)
{
    // Relies on the declared order of MusicServerType: kinds placed before emby never reach the
    // server here, so a new kind's position in the enum decides its behaviour. Passing false
    // leaves direct mode as the only way to qualify.
    return client.serverType() >= MusicServerType::emby && asksServer(client, false);
}

// Splits the server's mixed answer into two lists, because songs must go through storeServerSongs
// to become SongEntity while folders are converted directly. The folders therefore lead the page,
// whatever order the server mixed them in; the order within each kind of entry is kept for
// folders.
QCoro::Task<PagedResult<FolderItem>> fetchServerFolder(WeakRef<MusicServerApi> client,
                                                       WeakRef<LibraryDatabase> database,
                                                       const ListFilters& filters, qint64 page, int pageSize,
                                                       const QList<SortType>& sorts)
{
    FolderQuery query;
    query.folderId = filterText(filters, FilterType::folder);
    query.page = int(page);
    query.pageSize = pageSize;
    query.sorts = serverSortsOf(sorts);
    PagedResult<FolderEntry> answer = co_await client->getFolder(query);

    QList<FolderRecord> folders;
    QList<Song> songs;
    for (FolderEntry& entry : answer.items) {
        if (Song* song = std::get_if<Song>(&entry)) {
            songs.append(std::move(*song));
            continue;
        }
        const ServerFolder& served = std::get<ServerFolder>(entry);
        FolderRecord folder;
        folder.id = served.id;
        folder.serverId = client->config().id();
        folder.serverType = served.serverType;
        folder.sectionId = client->currentSectionId();
        folder.folderName = served.name;
        folder.folderNameAlpha = pinyinInitials(served.name).toLower();
        folder.folderPath = served.path;
        // The parent is the folder that was asked for, so entries of the top level carry no
        // parent.
        folder.parentId = query.folderId;
        folders.append(std::move(folder));
    }
    const QList<SongEntity> stored = co_await storeServerSongs(database, std::move(songs));

    PagedResult<FolderItem> result;
    for (FolderRecord& folder : folders)
        result.items.append(std::move(folder));
    for (const SongEntity& song : stored)
        result.items.append(song);
    result.total = answer.total;
    result.page = answer.page;
    result.pageSize = answer.pageSize;
    co_return result;
}

} // namespace

QCoro::Task<PagedResult<FolderItem>> foldersExt(WeakRef<MusicServerApi> client, WeakRef<LibraryDatabase> database,
                                                ListFilters filters, qint64 page, int pageSize,
                                                QList<SortType> sorts)
{
    if (listsFoldersOnServer(*client)) {
        try {
            // The co_await must stay inside the try: an exception raised while the request runs is
            // rethrown at this point and so reaches the handler below.
            co_return co_await fetchServerFolder(client, database, filters, page, pageSize, sorts);
        } catch (...) {
            logError(QStringLiteral("foldersExt error: ") + errorText(std::current_exception()));
        }
    }
    // Checked only here, because a server read accepts an empty sort list while the local one
    // takes sorts.first(). Being outside the try, this exception goes to the caller.
    if (sorts.isEmpty())
        throw std::invalid_argument("foldersExt: a local folder read needs a sort type");
    const std::optional<FolderContents> contents =
        co_await localFolderContents(client, database, std::move(filters), sorts.first());
    PagedResult<FolderItem> result;
    // A folder that is not stored gives an empty page, not an error.
    if (contents) {
        for (const FolderRecord& folder : contents->subfolders)
            result.items.append(folder);
        for (const SongEntity& song : contents->songs)
            result.items.append(song);
    }
    result.total = 0;
    result.page = page;
    result.pageSize = pageSize;
    co_return result;
}

QCoro::Task<std::optional<FolderContents>> localFolderContents(WeakRef<MusicServerApi> client,
                                                               WeakRef<LibraryDatabase> database,
                                                               ListFilters filters, SortType sort)
{
    FolderQueries folders(database);
    const std::optional<QString> keyword = filterText(filters, FilterType::keyword);
    std::optional<QString> folderId = filterText(filters, FilterType::folder);
    // The walk can end in a deeper folder than the one named, so the folder filter is taken out
    // here and each step passes its own folder id instead.
    ListFilters others;
    for (const ListFilter& filter : filters)
        if (filter.type != FilterType::folder)
            others.append(filter);

    // A chain of folders that each hold just one folder opens at its end;
    // a folder seen twice ends the walk (the stored tree could hold a loop).
    QStringList visited;
    while (true) {
        std::optional<FolderRecord> folder;
        if (!folderId) {
            const ListFilters topLevel;
            const QList<FolderRecord> roots = co_await folders.queryFolders(topLevel);
            // The loop does not stop at a match, so the last root of this server and library is
            // the one used.
            for (const FolderRecord& root : roots)
                if (root.serverId == client->config().id() && root.sectionId == client->currentSectionId())
                    folder = root;
        } else {
            folder = co_await folders.queryFolderById(*folderId);
        }
        if (!folder || !folder->id)
            co_return std::nullopt;
        // Noted before the sub-folders are examined, so a folder stored as its own child also ends
        // the walk.
        visited.append(*folder->id);

        // Built afresh in each round, so nothing from a folder that was passed over reaches the
        // answer.
        FolderContents contents{*folder, {}, {}};
        const ListFilters inFolder{ListFilter{FilterType::folder, *folder->id}};
        contents.subfolders = co_await folders.queryFolders(inFolder);
        QList<SongEntity> songs = co_await folderSongsQuery(database, *folder->id, others, sort);
        contents.songs = filterSongsInMemory(std::move(songs), others, client->serverType());
        // With A holding only B, and B only C with songs, a request for A answers C. If B led back
        // to A instead, the walk would stop at B and list A as its sub-folder. The songs are
        // counted after filtering, so a folder whose songs are all filtered out can be passed over
        // too.
        if (contents.subfolders.size() == 1 && contents.songs.isEmpty() && contents.subfolders.first().id
            && !visited.contains(*contents.subfolders.first().id)) {
            folderId = contents.subfolders.first().id;
            continue;
        }
        // Comes after the descent test, which must see all stored sub-folders: five of which one
        // matches the keyword should be listed as one match, not opened as if it were an only
        // child.
        if (keyword) {
            const QString wanted = keyword->toLower();
            QList<FolderRecord> kept;
            for (const FolderRecord& subfolder : contents.subfolders)
                if (subfolder.folderName.toLower().contains(wanted))
                    kept.append(subfolder);
            contents.subfolders = std::move(kept);
        }
        co_return contents;
    }
}

QCoro::Task<QList<SongEntity>> folderSongsQuery(WeakRef<LibraryDatabase> database, QString folderId,
                                                const ListFilters& filters, SortType sort)
{
    // Every keyword filter is handed on for the songs, whereas the sub-folder names above are
    // matched against the first one only.
    QStringList keywords;
    for (const ListFilter& filter : filters)
        if (filter.type == FilterType::keyword)
            keywords.append(filter.text());
    co_return co_await SongQueries(database).queryFolderSongs(folderId, keywords, sort);
}

} // namespace vantelo
