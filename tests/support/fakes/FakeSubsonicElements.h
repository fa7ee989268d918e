#pragma once

#include "fakes/FakeSubsonicLibrary.h"
#include "fakes/SubsonicReplyNode.h"

namespace vantelo::test {

// The elements a Subsonic server writes for the items of its library, with
// the attributes real servers send ("coverArt", "userRating", "starred" ...).
SubsonicReplyNode subsonicSongNode(const FakeSubsonicLibrary& library, const FakeSubsonicSong& song,
                                   const QString& elementName = QStringLiteral("song"));
SubsonicReplyNode subsonicAlbumNode(const FakeSubsonicLibrary& library, const FakeSubsonicAlbum& album);
SubsonicReplyNode subsonicArtistNode(const FakeSubsonicLibrary& library, const FakeSubsonicArtist& artist,
                                     const QString& elementName = QStringLiteral("artist"));
// With its entries ("entry" elements) for getPlaylist and createPlaylist.
SubsonicReplyNode subsonicPlaylistNode(const FakeSubsonicLibrary& library, const FakeSubsonicPlaylist& playlist,
                                       bool withEntries);

} // namespace vantelo::test
