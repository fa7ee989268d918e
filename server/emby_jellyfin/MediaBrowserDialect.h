#pragma once

#include "model/server/MusicServerType.h"

#include <QString>
#include <QStringList>

namespace vantelo {

// Where Emby and Jellyfin differ, in one place: both speak the same paths,
// header and item form, and the one client reads everything else from here.
struct MediaBrowserDialect {
    MusicServerType kind;
    bool isEmby;
    QString productName; // the server type a status names: "Emby", "Jellyfin"

    // "Fields" of the song lists, the single-song status query, album songs
    // and similar songs; "Fields" and "EnableImageTypes" of the album list.
    QString songFields;
    QString statusSongFields;
    QString albumSongFields;
    QString similarSongFields;
    QString albumFields;
    QString albumImageTypes;

    // The view types offered as libraries.
    QStringList sectionTypes;
    // Whether lists take "GenreIds"; a kind that does not answers a genre
    // filter with an empty page, sending nothing.
    bool filtersByGenre;
    // Whether the song list reads its items only from a 200 reply.
    bool songsOnlyFrom200;
    // Whether a new playlist's id counts only from a 200 reply, and a
    // rename only with 204.
    bool strictPlaylistStatus;
    // Whether a random playlist order asks the user's items (300 at most)
    // instead of the playlist's own route.
    bool randomPlaylistFromItems;
    // Lyrics: from the song's LRC subtitle stream (Emby) or the lyrics route
    // of servers from 10.9.0 on (Jellyfin).
    bool lyricsFromSubtitles;
    QString lyricsPlugin;
};

const MediaBrowserDialect& embyDialect();
const MediaBrowserDialect& jellyfinDialect();

// Jellyfin serves lyrics from 10.9.0 on: 1, 0 or -1 as `version` compares
// with it, part by part over the parts `version` has. A version whose parts
// are not all numbers counts as new enough (0).
int compareToJellyfin1090(const QString& version);

} // namespace vantelo
