/*
 * Decides which toolbar controls, filter entries, chooser options and sort orders the album page
 * offers. The functions keep no state: each works from the page input, some also from the active
 * filter or sort order. The menu code finds a tapped filter entry or chooser option by its
 * position, so the order in which the lists are built is part of their meaning. What cannot be
 * used is in some cases left out and in others kept but disabled.
 */
#include "ui/albums/AlbumMenuRules.h"

#include "core/text/Message.h"

#include <algorithm>
#include <array>

namespace vantelo {

namespace {

const Message kLive{"albumTypeLive", "现场", "現場", "En vivo", "Live"};
const Message kSingles{"albumTypeSingles", "单曲和 EP", "單曲和 EP", "Sencillos y EP", "Single & EP"};
const Message kCompilation{"albumTypeCompilation", "合集", "合輯", "Compilación", "Compilation"};

const Message kSortAddTime{"albumSortAddTime", "按添加时间排序", "按添加時間排序", "Ordenar por fecha",
                           "Sort by Add Time"};
const Message kSortAddTimeDesc{"albumSortAddTimeDesc", "按添加时间倒序", "按添加時間倒序", "Fecha descendente",
                               "Sort by Add Time Descending"};
const Message kSortName{"albumSortName", "按专辑名排序", "按專輯名排序", "Ordenar por álbum", "Sort by Album Name"};
const Message kSortNameDesc{"albumSortNameDesc", "按专辑名倒序", "按專輯名倒序", "Álbum descendente",
                            "Sort by Album Name Descending"};
const Message kSortArtist{"albumSortArtist", "按艺术家排序", "按藝術家排序", "Ordenar por artista", "Sort by Artist"};
const Message kSortArtistDesc{"albumSortArtistDesc", "按艺术家倒序", "按藝術家倒序", "Artista descendente",
                              "Sort by Artist Descending"};
// Spanish reuses the add-time texts for the release date.
const Message kSortRelease{"albumSortRelease", "按发行时间排序", "按發行時間排序", "Ordenar por fecha",
                           "Sort by Release Date"};
const Message kSortReleaseDesc{"albumSortReleaseDesc", "按发行时间倒序", "按發行時間倒序", "Fecha descendente",
                               "Sort by Release Date Descending"};

// The label is a reference to one of the constants above, so a row must never be built from a
// temporary Message. The text is looked up when a label is asked for, not when the table is made.
struct SortRow {
    SortType type;
    const Message& label;
};

// The row order is the menu's order, and albumSortLabel searches the same table. The array size
// has to be raised along with any added row.
const std::array<SortRow, 8> kSortRows{{
    {SortType::addTimeAsc, kSortAddTime},
    {SortType::addTimeDesc, kSortAddTimeDesc},
    {SortType::nameAsc, kSortName},
    {SortType::nameDesc, kSortNameDesc},
    {SortType::artistAsc, kSortArtist},
    {SortType::artistDesc, kSortArtistDesc},
    {SortType::publishTimeAsc, kSortRelease},
    {SortType::publishTimeDesc, kSortReleaseDesc},
}};

// Orders a Subsonic server's own album list cannot give.
constexpr std::array<SortType, 5> kSubsonicDirectUnsorted{SortType::addTimeAsc, SortType::nameDesc,
                                                          SortType::artistDesc, SortType::publishTimeAsc,
                                                          SortType::publishTimeDesc};

// The page reads the server's own album query.
bool readsServer(const AlbumPageInput& input) { return input.server.connected && input.server.directMode; }

} // namespace

bool albumSearchShown(const AlbumPageInput& input)
{
    if (!input.server.connected || input.genre)
        return false;
    // Without direct mode the kind of server does not matter. In direct mode Subsonic alone loses
    // the search box.
    return !input.server.directMode || input.server.kind != MusicServerType::subsonic;
}

bool albumFilterShown(const AlbumPageInput& input)
{
    if (!input.server.connected || input.genre)
        return false;
    // Stricter than the search box: an Audio Station server read directly shows the search but no
    // filter button.
    return !input.server.directMode
           || (input.server.kind != MusicServerType::subsonic && input.server.kind != MusicServerType::audioStation);
}

bool albumDecadeFilterEnabled(const AlbumPageInput& input)
{
    if (!input.server.connected || input.genre)
        return false;
    // A shown filter button does not imply this entry: Navidrome read directly has the button, but
    // its decade entry is disabled.
    return !input.server.directMode || input.server.kind == MusicServerType::emby
           || input.server.kind == MusicServerType::jellyfin;
}

QList<AlbumFilterEntryState> albumFilterEntries(const AlbumPageInput& input, const std::optional<ListFilter>& active)
{
    const MusicServerType kind = input.server.kind;
    const bool filtered = active && active->type != FilterType::none;
    QList<AlbumFilterEntryState> entries;
    // On Audio Station the entry is left out rather than disabled, so the ones after it move up by
    // one. Elsewhere it is disabled while the favorite filter is active, and the clear entry is
    // the way to undo that.
    if (kind != MusicServerType::audioStation)
        entries.append({AlbumFilterEntry::starred, !(active && active->type == FilterType::favorite)});
    if (kind == MusicServerType::subsonic || kind == MusicServerType::navidrome || kind == MusicServerType::plex)
        entries.append({AlbumFilterEntry::rating, true});
    entries.append({AlbumFilterEntry::decade, albumDecadeFilterEnabled(input)});
    // The album type can be chosen only when the page does not read the server's own query,
    // whatever the kind of server.
    entries.append({AlbumFilterEntry::albumType, !readsServer(input)});
    entries.append({AlbumFilterEntry::clear, filtered});
    return entries;
}

QList<FilterSheetOption> albumTypeSheetOptions(const AlbumPageInput& input)
{
    // This compares positions in the numbering of server kinds, so a kind added or moved before
    // Jellyfin changes the result. The two options that depend on it stay in the list, disabled,
    // which keeps the indexes the same on every server.
    const bool countsSongs = serverTypeIndex(input.server.kind) <= serverTypeIndex(MusicServerType::jellyfin);
    return {
        {kLive.text(), {FilterType::albumType, AlbumType::live}, QStringLiteral("graphic_eq"), true},
        {kSingles.text(), {FilterType::albumType, AlbumType::track}, QStringLiteral("music_note"), countsSongs},
        {kCompilation.text(), {FilterType::albumType, AlbumType::compilation}, QStringLiteral("library_music"),
         countsSongs},
    };
}

QList<SortType> supportedAlbumSortTypes(const AlbumPageInput& input)
{
    QList<SortType> all;
    // Relies on the sort types being numbered without gaps from 0 with trackDesc as the last. A
    // type added after trackDesc would be missing here and so be disabled in the menu.
    for (int index = 0; index <= int(SortType::trackDesc); ++index)
        all << SortType(index);
    if (readsServer(input) && input.server.kind == MusicServerType::subsonic)
        all.removeIf([](SortType type) {
            return std::find(kSubsonicDirectUnsorted.begin(), kSubsonicDirectUnsorted.end(), type)
                   != kSubsonicDirectUnsorted.end();
        });
    return all;
}

QList<AlbumSortEntry> albumSortEntries(const AlbumPageInput& input, SortType current)
{
    const QList<SortType> supported = supportedAlbumSortTypes(input);
    QList<AlbumSortEntry> entries;
    // With Subsonic read directly and nameAsc in force, five rows are unsupported and one is
    // current, which leaves only addTimeDesc and artistAsc enabled.
    for (const SortRow& row : kSortRows)
        entries.append({row.type, row.type != current && supported.contains(row.type)});
    return entries;
}

QString albumSortLabel(SortType type)
{
    for (const SortRow& row : kSortRows)
        if (row.type == type)
            return row.label.text();
    // Types without a menu row, such as trackDesc, have no label even though
    // supportedAlbumSortTypes lists them.
    return {};
}

} // namespace vantelo
