#pragma once

#include "fakes/FakeMusicServer.h"
#include "fakes/FakeSubsonicLibrary.h"

#include <QMap>

namespace vantelo::test {

// A library view of the server ("Users/<id>/Views"). The fake's items all
// belong to every music view.
struct FakeMediaBrowserView {
    QString id;
    QString name;
    QString collectionType; // "music", "audiobooks", "movies", or "" for none
};

// One play report as the server kept it: its path and its body's keys
// folded to lower case, a later key of the same name winning.
struct FakeSessionReport {
    QString path;
    QMap<QString, nlohmann::json> fields;
};

// What Emby and Jellyfin share, over a library the test builds: an
// "authorization: MediaBrowser ..." header naming Client, Device, DeviceId and
// Version; "Users/AuthenticateByName" takes {"Username", "Pw"} and hands out a
// token; every route but login and ping needs a live token, else 401.
//
// Query keys are read regardless of case. "Users/<id>/Items" (and "Items",
// "Artists", "Artists/AlbumArtists", "Genres") page by StartIndex/Limit with
// "TotalRecordCount" of all matches, sort by SortBy/SortOrder and filter by
// ParentId (a view, an album or a playlist), IncludeItemTypes, SearchTerm,
// IsFavorite, ArtistIds, GenreIds and Years. "Fields" gates DateCreated,
// SortName, MediaSources, ChildCount and CanDelete; unknown fields are ignored.
// Favourites answer 200 with the user data; a new playlist 200 {"Id"}; play
// reports, item updates, deletions and playlist edits 204. Playlist entries
// carry "PlaylistItemId". "ScheduledTasks" is for administrators only (403).
// Audio streams answer byte ranges.
//
// Items go on the wire under ids of the kind's form (wireId): Emby keeps the
// library's ids, Jellyfin writes 32 hex digits.
class FakeMediaBrowserServer : public FakeMusicServer {
    Q_OBJECT
public:
    void addUser(const QString& username, const QString& password, bool administrator = false);
    QString userIdOf(const QString& username) const;
    QString hostUrl() const { return baseUrl().toString(); }
    QString lastToken() const { return m_lastToken; }
    int loginCount() const { return m_logins; }
    // The MediaBrowser fields of the last login: Client, Device, DeviceId, Version.
    QMap<QString, QString> lastLoginFields() const { return m_lastLoginFields; }
    void expireTokens() override { m_tokens.clear(); }
    // Without the right to delete, "DELETE Items" answers 401 and deletes nothing.
    void setDeletionAllowed(bool allowed) { m_deletionAllowed = allowed; }

    // The test may change anything through it: the kept song orders go.
    FakeSubsonicLibrary& library()
    {
        m_songOrders.clear();
        return m_library;
    }
    QList<FakeMediaBrowserView>& views() { return m_views; }
    // The id an item of the library goes by on the wire, and back ("" for an unknown one).
    QString wireId(const QString& libraryId) const;
    QString libraryId(const QString& wireId) const;
    // The playlist entry ids of a playlist, in its order.
    QStringList entryIdsOf(const QString& playlistId);

    void setServerVersion(const QString& version) { m_version = version; }
    const QList<FakeSessionReport>& sessionReports() const { return m_reports; }
    // The last item update body, as sent.
    const nlohmann::json& lastItemUpdate() const { return m_lastItemUpdate; }
    // Requests with `method` for `path` (no query), in order.
    QList<RecordedRequest> requestsOf(const QByteArray& method, const QString& path) const;
    void clearRequests() { http().clearRequests(); }

    // The "name=\"value\"" fields of a MediaBrowser authorization value.
    static QMap<QString, QString> mediaBrowserFields(const QByteArray& value);

protected:
    FakeMediaBrowserServer(QString productName, QString version, bool jellyfinIds, FakeSubsonicLibrary library,
                           QObject* parent);
    Verdict authenticate(const RecordedRequest& request) override;
    // The token a request carries in the places this kind reads.
    virtual QString tokenOf(const RecordedRequest& request) const;
    virtual FakeReply unauthorized() const = 0;

private:
    FakeReply login(const RecordedRequest& request);
    void addLibraryRoutes();
    void addEditRoutes();
    void addPlayerRoutes();
    FakeReply answerUserPath(const RecordedRequest& request, const Caller& caller);
    FakeReply answerItemsPath(const RecordedRequest& request, const Caller& caller);
    FakeReply scheduledTasks(const Caller& caller) const;
    FakeReply favourite(const QString& wireItemId, bool favourite);
    FakeReply keepReport(const RecordedRequest& request);
    void renumberIds() const;
    // Every song in the order named by `orderKey`, sorted by `sort` the first
    // time and kept while the library stays as it was, as a real server
    // answers pages from an index instead of sorting the library per page.
    using SongSort = std::function<void(QList<const FakeSubsonicSong*>&)>;
    const QList<const FakeSubsonicSong*>& songOrder(const QString& orderKey, const SongSort& sort);

    QString m_productName;
    QString m_version;
    bool m_jellyfinIds;
    FakeSubsonicLibrary m_library;
    QList<FakeMediaBrowserView> m_views;
    QHash<QString, QString> m_passwords;
    QSet<QString> m_administrators;
    QHash<QString, QString> m_tokens; // token -> user
    QMap<QString, QString> m_lastLoginFields;
    QString m_lastToken;
    int m_logins = 0;
    bool m_deletionAllowed = true;
    int m_nextNumber = 1;
    QHash<QString, QStringList> m_entryIds; // playlist id -> entry ids
    QList<FakeSessionReport> m_reports;
    nlohmann::json m_lastItemUpdate;
    // Wire ids, made for the library as it stood when last asked.
    mutable QHash<QString, QString> m_wireIds;
    mutable QHash<QString, QString> m_libraryIds;
    mutable qsizetype m_idsFor = -1;
    // Song orders by order key, for the song list at m_songOrdersFor.
    QHash<QString, QList<const FakeSubsonicSong*>> m_songOrders;
    std::pair<const void*, qsizetype> m_songOrdersFor{nullptr, -1};

    friend class FakeMediaBrowserItems;
};

// Emby also reads "X-Emby-Token" and "X-Emby-Authorization"; lyrics come as
// the LRC subtitle stream "Items/<id>/<source>/Subtitles/<index>/Stream.js".
class FakeEmbyServer : public FakeMediaBrowserServer {
    Q_OBJECT
public:
    explicit FakeEmbyServer(FakeSubsonicLibrary library = {}, QObject* parent = nullptr);

protected:
    QString tokenOf(const RecordedRequest& request) const override;
    FakeReply unauthorized() const override;
};

// Jellyfin also reads "X-Emby-Token" and "X-MediaBrowser-Token"; lyrics come
// from "Audio/<id>/Lyrics" (404 when a song has none).
class FakeJellyfinServer : public FakeMediaBrowserServer {
    Q_OBJECT
public:
    explicit FakeJellyfinServer(FakeSubsonicLibrary library = {}, QObject* parent = nullptr);

protected:
    QString tokenOf(const RecordedRequest& request) const override;
    FakeReply unauthorized() const override;
};

} // namespace vantelo::test
