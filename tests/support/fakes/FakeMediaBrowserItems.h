#pragma once

#include "fakes/FakeMediaBrowserServer.h"

namespace vantelo::test {

// One request's answer from the library of a FakeMediaBrowserServer: the item
// lists with their filters, sort orders and paging, single items, and the
// JSON Emby and Jellyfin write for songs, albums, artists, playlists and
// genres (the fields "Fields" asks for, beside those always written).
class FakeMediaBrowserItems {
public:
    FakeMediaBrowserItems(FakeMediaBrowserServer& server, const RecordedRequest& request, QString user);

    // The value of a query key, whatever its case; the last one when repeated.
    static QString queryValue(const RecordedRequest& request, const QString& key);

    FakeReply viewList() const;
    FakeReply itemList();
    FakeReply singleItem(const QString& wireId);
    FakeReply artistList();
    FakeReply genreList();
    FakeReply playlistEntries(const QString& playlistId);
    FakeReply similarSongs(const QString& songId);
    FakeReply similarArtists(const QString& wireArtistId);
    FakeReply jellyfinLyrics(const FakeSubsonicSong& song) const;
    FakeReply embyTrackEvents(const FakeSubsonicSong& song) const;

private:
    QString param(const QString& key) const;
    bool wantsField(const char* field) const;
    QByteArray songJson(const FakeSubsonicSong& song, const QString& entryId = QString()) const;
    QByteArray albumJson(const FakeSubsonicAlbum& album) const;
    QByteArray artistJson(const FakeSubsonicArtist& artist) const;
    QByteArray playlistJson(const FakeSubsonicPlaylist& playlist) const;
    QByteArray folderJson(const FakeSubsonicFolder& folder) const;
    QByteArray namedList(const QList<std::pair<QString, QString>>& references) const;
    // A page of the given items' JSON with the total of all of them.
    FakeReply page(const QList<QByteArray>& all) const;
    template<typename T, typename Write>
    FakeReply pageOf(const QList<const T*>& all, Write write) const;

    QList<const FakeSubsonicSong*> matchingSongs(const QString& parentId);
    QList<const FakeSubsonicAlbum*> matchingAlbums();
    bool matchesText(const QString& name) const;
    QString genreId(const QString& genre) const;

    FakeMediaBrowserServer& m_server;
    FakeSubsonicLibrary& m_library;
    const RecordedRequest& m_request;
    QString m_user;
    QHash<QString, QString> m_params; // lower-cased key -> value
    QStringList m_fields;
};

} // namespace vantelo::test
