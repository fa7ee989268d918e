/*
 * Supplies the shared text of server kinds and the blank records that reply readers fill in. Each
 * record starts with kind, server id and section id set, the kind's text coming from kindText.
 */
#include "server/readers/ReaderSupport.h"

#include <array>

namespace vantelo::readers {

const QString& kindText(MusicServerType type)
{
    // Built on the first call, each name stored at its own serverTypeIndex. Indexing is unchecked,
    // so a seventh kind needs a larger array.
    static const std::array<QString, 6> names = [] {
        std::array<QString, 6> all;
        for (MusicServerType kind : kAllServerTypes)
            all[size_t(serverTypeIndex(kind))] = serverTypeName(kind);
        return all;
    }();
    return names[size_t(serverTypeIndex(type))];
}

const QString& defaultSectionId()
{
    static const QString section = QStringLiteral("default");
    return section;
}

namespace {

template <typename Record>
Record newRecord(MusicServerType kind, const QString& serverId, const QString& sectionId)
{
    Record record;
    record.serverType = kindText(kind);
    record.serverId = serverId;
    record.sectionId = sectionId;
    return record;
}

} // namespace

Song newSong(MusicServerType kind, const QString& serverId, const QString& sectionId)
{
    return newRecord<Song>(kind, serverId, sectionId);
}

Album newAlbum(MusicServerType kind, const QString& serverId, const QString& sectionId)
{
    return newRecord<Album>(kind, serverId, sectionId);
}

Artist newArtist(MusicServerType kind, const QString& serverId, const QString& sectionId)
{
    return newRecord<Artist>(kind, serverId, sectionId);
}

Playlist newPlaylist(MusicServerType kind, const QString& serverId, const QString& sectionId)
{
    // Playlist keeps its kind in type, not serverType, so newRecord does not fit it.
    Playlist playlist;
    playlist.type = kindText(kind);
    playlist.serverId = serverId;
    playlist.sectionId = sectionId;
    return playlist;
}

} // namespace vantelo::readers
