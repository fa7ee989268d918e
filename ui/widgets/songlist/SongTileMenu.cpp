/*
 * Builds a song row's context menu as a tree of plain values and converts that tree into maps for
 * QML. buildSongTileMenu chooses the entries from the song's state, the kind of list and the
 * server, and nests the rating choices as a submenu. songMenuForQml then walks the finished tree,
 * while songActionLabel draws on the same messages so a label reads alike outside the menu. No
 * state is kept between calls, so a changed song needs a newly built menu.
 */
#include "ui/widgets/songlist/SongTileMenu.h"

#include "core/text/Message.h"
#include "server/records/ServerCapabilities.h"

#include <QVariantMap>
#include <cmath>

namespace vantelo {

namespace {

const Message kSong{"songMenuSong", "歌曲", "歌曲", "Canción", "Song"};
const Message kPlayNext{"songMenuPlayNext", "下一首播放", "下一首播放", "Reproducir siguiente", "Play Next"};
const Message kMarkPlayed{"songMenuMarkPlayed", "标记为已播放", "標記為已播放", "Marcar como Reproducido",
                          "Mark as Played"};
const Message kAdd{"songMenuAdd", "添加到", "添加到", "Agregar a", "Add"};
const Message kRemove{"songMenuRemove", "移除", "移除", "Quitar de", "Remove"};
const Message kAddFavorite{"songMenuAddFavorite", "喜欢", "喜歡", "Favorito", "Add to Favorites"};
const Message kRemoveFavorite{"songMenuRemoveFavorite", "不喜欢了", "不喜歡了", "Quitar favorito",
                              "Remove from Favorites"};
const Message kRating{"songMenuRating", "评分", "評分", "Calificación", "Rating"};
const Message kDownload{"songMenuDownload", "下载", "下載", "Descargar", "Download"};
const Message kDeleteFile{"songMenuDeleteFile", "删除文件", "刪除文件", "Eliminar archivo", "Delete File"};
const Message kArtist{"songMenuArtist", "歌手", "歌手", "Artista", "Artist"};
const Message kAlbum{"songMenuAlbum", "专辑", "專輯", "Álbum", "Album"};
const Message kInfo{"songMenuInfo", "歌曲信息", "歌曲信息", "Información", "Info"};

SongMenuEntry normal(const QString& label, SongMenuAction action)
{
    SongMenuEntry entry;
    entry.label = label;
    entry.action = action;
    return entry;
}

SongMenuEntry separator()
{
    SongMenuEntry entry;
    entry.kind = SongMenuEntry::Kind::separator;
    return entry;
}

// Six stars entries, five down to none; the one holding the rating is checked.
SongMenuEntry ratingSubmenu(const Song& song, std::optional<MusicServerType> server)
{
    // The cast keeps fractions: with a factor of 2, a rating of 7 becomes 3.5 rather than 3.
    const double r = double(song.rating) / ratingScaleFactor(server);
    SongMenuEntry submenu;
    submenu.kind = SongMenuEntry::Kind::submenu;
    submenu.label = kRating.text();
    for (int stars = 5; stars >= 0; --stars) {
        SongMenuEntry entry;
        entry.kind = SongMenuEntry::Kind::checkbox;
        entry.label = stars == 0 ? QStringLiteral("无评分") : QString(stars, QChar(0x2605));
        entry.action = SongMenuAction::rate;
        // All six entries share the rate action, so this number is what tells them apart.
        entry.stars = stars;
        // The ranges meet without overlapping, so a rating of zero or more checks exactly one
        // entry. Fractions round up: 3.5 checks four stars, as it is above 3 and at most 4, and
        // 0.5 checks one. Five has no upper bound, so a rating beyond the scale still checks it.
        if (stars == 0)
            entry.checked = r == 0;
        else if (stars == 5)
            entry.checked = r > 4;
        else
            entry.checked = r > stars - 1 && r <= stars;
        submenu.entries << entry;
    }
    return submenu;
}

QString kindName(SongMenuEntry::Kind kind)
{
    switch (kind) {
    case SongMenuEntry::Kind::normal:
        return QStringLiteral("normal");
    case SongMenuEntry::Kind::checkbox:
        return QStringLiteral("checkbox");
    case SongMenuEntry::Kind::separator:
        return QStringLiteral("separator");
    case SongMenuEntry::Kind::submenu:
        return QStringLiteral("submenu");
    }
    // The switch has no default, which lets a compiler warn when a new kind is not handled; this
    // return covers values outside the enum.
    return {};
}

} // namespace

QList<SongMenuEntry> buildSongTileMenu(const SongEntity& song, bool inSongList, std::optional<MusicServerType> server)
{
    QList<SongMenuEntry> menu;
    // The header only names the song: it is disabled and carries no action.
    SongMenuEntry header = normal(kSong.text() + QStringLiteral(": ") + song.title, SongMenuAction::none);
    header.enabled = false;
    menu << header << separator() << normal(kPlayNext.text(), SongMenuAction::playNext);
    // Offered only while the play count is 0, so it is absent from a menu built after a play has
    // been counted.
    if (serverSupportsMarkPlayed(server) && song.playCount == 0)
        menu << normal(kMarkPlayed.text(), SongMenuAction::markPlayed);
    menu << normal(kAdd.text(), SongMenuAction::addToPlaylist);
    if (inSongList)
        menu << normal(kRemove.text(), SongMenuAction::removeFromSongList);
    // Both labels carry the same action, so the entry itself does not say whether to add or
    // remove; that follows from the song's starred state.
    menu << normal(song.starred ? kRemoveFavorite.text() : kAddFavorite.text(), SongMenuAction::toggleFavorite);
    if (serverSupportsRating(server))
        menu << ratingSubmenu(song, server);
    // A local record alone does not hide the download; it must also hold a cached file path. The
    // record is tested first because the path is read through it.
    if (!song.localSong || !song.localSong->cachedFilePath)
        menu << normal(kDownload.text(), SongMenuAction::download);
    menu << normal(kDeleteFile.text(), SongMenuAction::deleteFile) << separator()
         << normal(kArtist.text(), SongMenuAction::artist) << normal(kAlbum.text(), SongMenuAction::album)
         << normal(kInfo.text(), SongMenuAction::info);
    return menu;
}

QString songActionLabel(SongMenuAction action)
{
    switch (action) {
    case SongMenuAction::playNext: return kPlayNext.text();
    case SongMenuAction::addToPlaylist: return kAdd.text();
    case SongMenuAction::removeFromSongList: return kRemove.text();
    case SongMenuAction::download: return kDownload.text();
    case SongMenuAction::deleteFile: return kDeleteFile.text();
    case SongMenuAction::artist: return kArtist.text();
    case SongMenuAction::album: return kAlbum.text();
    case SongMenuAction::info: return kInfo.text();
    // These actions fall through to the empty string, so a caller needing text for them must get
    // it elsewhere.
    case SongMenuAction::markPlayed:
    case SongMenuAction::toggleFavorite:
    case SongMenuAction::rate:
    case SongMenuAction::none: break;
    }
    return {};
}

// Calls itself for each entry's children and ends at entries without any, which get an empty
// "entries" list. Every map has the same seven keys whatever its kind. The action crosses as its
// enum number, so reordering SongMenuAction changes the values QML receives.
QVariantList songMenuForQml(const QList<SongMenuEntry>& entries)
{
    QVariantList list;
    for (const SongMenuEntry& entry : entries)
        list << QVariantMap{{QStringLiteral("kind"), kindName(entry.kind)},
                            {QStringLiteral("label"), entry.label},
                            {QStringLiteral("enabled"), entry.enabled},
                            {QStringLiteral("checked"), entry.checked},
                            {QStringLiteral("action"), int(entry.action)},
                            {QStringLiteral("stars"), entry.stars},
                            {QStringLiteral("entries"), songMenuForQml(entry.entries)}};
    return list;
}

} // namespace vantelo
