#pragma once

#include "fakes/FakeNavidromeServer.h"
#include "fakes/FakeSubsonicLibrary.h"

#include <QByteArray>

namespace vantelo::test {

// The JSON text Navidrome writes for the items of a library: native media
// files (newer form, with "participants"), albums, artists, playlists,
// playlist tracks and radio stations, and the song objects of its Subsonic
// interface.
QByteArray navidromeSongJson(const FakeSubsonicLibrary& library, const FakeSubsonicSong& song);
// A playlist entry: its position as "id", the song's id as "mediaFileId".
QByteArray navidromeTrackJson(const FakeSubsonicLibrary& library, const FakeSubsonicSong& song, int position,
                              const QString& playlistId);
QByteArray navidromeAlbumJson(const FakeSubsonicLibrary& library, const FakeSubsonicAlbum& album);
QByteArray navidromeArtistJson(const FakeSubsonicLibrary& library, const FakeSubsonicArtist& artist);
QByteArray navidromePlaylistJson(const FakeSubsonicLibrary& library, const FakeSubsonicPlaylist& playlist);
QByteArray navidromeRadioJson(const FakeRadioStation& station);
QByteArray navidromeSubsonicSongJson(const FakeSubsonicLibrary& library, const FakeSubsonicSong& song);

// A song's plain lyrics as Navidrome's structured lyrics text: one line a
// second from 0, or empty when the song has none.
QString navidromeStructuredLyrics(const QString& plainLyrics);

} // namespace vantelo::test
