#pragma once

#include "fakes/FakeSubsonicLibrary.h"

#include <QByteArray>

namespace vantelo::test {

// The XML elements a Plex Media Server writes for the items of a library
// (section "1"): tracks with their Media, Part and Stream children (a song's
// plain lyrics become one lyric stream, "ly-" + its id), albums, artists and
// playlists. `extra` is added to the element's attributes as it stands.
QByteArray plexTrackXml(const FakeSubsonicLibrary& library, const FakeSubsonicSong& song, const QByteArray& extra = {});
QByteArray plexAlbumXml(const FakeSubsonicLibrary& library, const FakeSubsonicAlbum& album);
QByteArray plexArtistXml(const FakeSubsonicArtist& artist, const QByteArray& children = {});
QByteArray plexPlaylistXml(const FakeSubsonicLibrary& library, const FakeSubsonicPlaylist& playlist);

// The lyric stream of a song's plain lyrics: one line a second from 0.
QByteArray plexLyricsXml(const QString& plainLyrics);

// An attribute value, escaped.
QByteArray plexAttribute(const QString& text);

// The part key of a song's file: what the server serves with byte ranges.
QString plexPartKey(const FakeSubsonicSong& song);

} // namespace vantelo::test
