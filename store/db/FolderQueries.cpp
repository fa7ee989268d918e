/*
 * Derives a folder tree from the file paths of songs, stores it in the table folder and reads it
 * back one level at a time. A path is split into directory components, each component becomes a
 * record linked to the one before it, and the records become insertable rows. A folder's key is
 * built from server, section and path alone, so it is known without asking the database, and
 * storing the same songs again meets the same keys. The FolderQueries methods hand this work to
 * the database as jobs that own copies of their arguments.
 */
#include "store/db/FolderQueries.h"

#include "core/text/Pinyin.h"
#include "store/db/LibraryScope.h"
#include "store/db/QueryRows.h"
#include "store/db/RowWrites.h"
#include "store/db/SearchKey.h"

#include <QRegularExpression>
#include <QSet>

namespace vantelo {

using namespace QueryRows;

namespace {

// Every run of decimal digits left-padded with "0" to 10 characters, so that
// numbered folders sort by number.
QString padDigitRuns(const QString& text)
{
    // One per thread: the folders of synchronised songs are made on workers.
    thread_local const QRegularExpression digits(QStringLiteral("\\d+"));
    QString padded;
    qsizetype last = 0;
    // "CD2" becomes "CD0000000002" and "CD10" becomes "CD0000000010", so 2 sorts before 10. A run
    // longer than 10 digits stays whole, since rightJustified does not truncate by default.
    for (const QRegularExpressionMatch& match : digits.globalMatch(text)) {
        padded += text.mid(last, match.capturedStart() - last);
        padded += match.captured().rightJustified(10, QLatin1Char('0'));
        last = match.capturedEnd();
    }
    // The text after the last run; without any digits `last` is still 0 and this is the whole
    // name.
    return padded + text.mid(last);
}

// The components of the folder holding `path`: "/" then each directory name.
QStringList directoryComponents(const std::optional<QString>& path)
{
    QString normalized = path.value_or(QString());
    normalized.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Empty parts are dropped, so leading or doubled slashes add no nameless folders.
    QStringList parts = normalized.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!parts.isEmpty())
        parts.removeLast();  // the file name
    // Added after the file name is removed, so the list has at least this root even for a missing
    // path; folderRowsOfSongs relies on that when it takes the last folder.
    parts.prepend(QStringLiteral("/"));
    return parts;
}

QString childPath(const QString& parent, const QString& name)
{
    if (parent.isEmpty())
        return name;
    // The root already ends in a slash: "/" and "C:" give "/C:", then "/C:" and "Music" give
    // "/C:/Music".
    return parent.endsWith(QLatin1Char('/')) ? parent + name : parent + QLatin1Char('/') + name;
}

QString folderKey(const SongEntity& song, const QString& folderPath)
{
    return song.serverId + QLatin1Char('_') + song.sectionId + QLatin1Char('_') + folderPath;
}

// The folders of `components` (directoryComponents of the song's path).
QList<FolderRecord> foldersOfDirectory(const SongEntity& song, const QStringList& components)
{
    QList<FolderRecord> folders;
    QString running;
    for (const QString& component : components) {
        const QString folderPath = childPath(running, component);
        FolderRecord folder;
        folder.id = folderKey(song, folderPath);
        // The first component has nothing before it and keeps no parent, which is how queryFolders
        // recognises the top level.
        if (!running.isEmpty())
            folder.parentId = folderKey(song, running);
        folder.folderName = component;
        // Digits are padded before the initials are taken, because queryFolders sorts by this
        // text.
        folder.folderNameAlpha = pinyinInitials(padDigitRuns(component)).toUpper();
        folder.serverId = song.serverId;
        folder.serverType = song.serverType;
        folder.sectionId = song.sectionId;
        folder.folderPath = folderPath;
        folders << folder;
        running = folderPath;
    }
    return folders;
}

} // namespace

QList<FolderRecord> foldersOfSongPath(const SongEntity& song)
{
    return foldersOfDirectory(song, directoryComponents(song.path));
}

QList<FolderGroup> folderGroupsOfSongs(const QList<SongEntity>& songs)
{
    QList<FolderGroup> groups;
    QHash<QString, qsizetype> indexOfFolder;
    for (const SongEntity& song : songs) {
        if (!song.path)
            continue;
        QString path = *song.path;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        // No root is prepended here, unlike in foldersOfSongPath: "C:\Music\a.mp3" gives
        // "C:/Music". Both "a.mp3" and "/a.mp3" fall into the group with the empty path.
        const QString folder = slash < 0 ? QString() : path.left(slash);
        auto found = indexOfFolder.constFind(folder);
        if (found == indexOfFolder.constEnd()) {
            // The size before the append is the new group's index. Indexes stay valid when the
            // list reallocates, which pointers to groups would not.
            found = indexOfFolder.insert(folder, groups.size());
            groups << FolderGroup{folder, {}};
        }
        groups[*found].songs << song;
    }
    return groups;
}

QList<RowValues> folderRowsOfSongs(QList<SongEntity>& songs)
{
    QSet<QString> made;
    // The folder of each directory met so far: the songs of an album mostly
    // share one, and its chain of folders is made once.
    QHash<QStringList, QString> folderOfDirectory;
    QList<RowValues> rows;
    for (SongEntity& song : songs) {
        QStringList directory = directoryComponents(song.path);
        // Equal directories on different servers or sections are different folders, so these three
        // values join the lookup key; they are cut off again before the folders are made.
        directory << song.serverType << song.serverId << song.sectionId;
        if (const auto known = folderOfDirectory.constFind(directory); known != folderOfDirectory.constEnd()) {
            song.folderId = *known;
            continue;
        }
        const QList<FolderRecord> folders = foldersOfDirectory(song, directory.first(directory.size() - 3));
        for (const FolderRecord& folder : folders) {
            // Different directories share ancestors: /A/B and /A/C both produce "/" and "/A",
            // which get one row each. Folders come root first, so a parent's row precedes its
            // children's.
            if (!made.contains(*folder.id)) {
                made.insert(*folder.id);
                rows.append(folderRowFields(folder));
            }
        }
        song.folderId = folders.last().id;
        folderOfDirectory.insert(std::move(directory), *folders.last().id);
    }
    return rows;
}

void writeFoldersOfSongs(QSqlDatabase& db, QList<SongEntity>& songs)
{
    insertRows(db, QStringLiteral("folder"), folderRowsOfSongs(songs), ConflictRule::ignore);
}

QCoro::Task<qint64> FolderQueries::saveFolder(const FolderRecord& folder)
{
    // The record is captured by value because the job runs on the database thread, where the
    // caller's reference may no longer be valid.
    return database().run([folder](QSqlDatabase& db) {
        return insertRow(db, QStringLiteral("folder"), folderRowFields(folder), ConflictRule::ignore);
    });
}

QCoro::Task<QList<SongEntity>> FolderQueries::saveFoldersOfSongs(const QList<SongEntity>& songs)
{
    return database().run([songs](QSqlDatabase& db) {
        // The captured list is const inside the job, so the folder ids are set on a copy.
        QList<SongEntity> result = songs;
        SqlTransaction transaction(db);
        writeFoldersOfSongs(db, result);
        transaction.commit();
        return result;
    });
}

QCoro::Task<int> FolderQueries::deleteFoldersOfServer(const QString& serverId, const std::optional<QString>& sectionId)
{
    return database().run([=](QSqlDatabase& db) {
        QVariantList arguments;
        const QString scope = LibraryScope{serverId, sectionId}.condition(arguments);
        return SqlStatement(db, QStringLiteral("DELETE FROM folder WHERE ") + scope)
            .exec(arguments)
            .rowsAffected();
    });
}

QCoro::Task<std::optional<FolderRecord>> FolderQueries::queryFolderById(const QString& folderId)
{
    return database().run([folderId](QSqlDatabase& db) {
        SqlStatement query(db, QStringLiteral("SELECT * FROM folder WHERE _id = ?"));
        query.exec({folderId});
        return first(query, folderFromRow);
    });
}

QCoro::Task<QList<FolderRecord>> FolderQueries::queryFolders(const ListFilters& filters)
{
    std::optional<QString> parentId;
    std::optional<QString> keywordPattern;
    // Read before the job starts, so the job carries only the two resulting values. If a type
    // occurs more than once the last filter wins, and other types have no effect.
    for (const ListFilter& filter : filters) {
        if (filter.type == FilterType::folder)
            parentId = filter.text();
        else if (filter.type == FilterType::keyword)
            keywordPattern = containsPattern(filter.text());
    }
    return database().run([=](QSqlDatabase& db) {
        // This returns the root of every server and section, as the condition names neither.
        if (!parentId) {
            // The keyword does not apply at the top level.
            SqlStatement query(db, QStringLiteral("SELECT * FROM folder WHERE parent_id is null ORDER BY folder_name_alpha"));
            query.exec();
            return all(query, folderFromRow);
        }
        QVariantList arguments{*parentId};
        // The parent id is already in the list, so the pattern follows it in the order of the two
        // placeholders.
        const QString keyword = withOptional(QStringLiteral(" AND folder_name_fold LIKE ? escape '\\'"), keywordPattern, arguments);
        SqlStatement query(db, QStringLiteral("SELECT * FROM folder WHERE parent_id = ?") + keyword
                                   + QStringLiteral(" ORDER BY folder_name_alpha"));
        query.exec(arguments);
        return all(query, folderFromRow);
    });
}

} // namespace vantelo
