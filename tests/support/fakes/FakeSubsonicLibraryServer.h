#pragma once

#include "fakes/FakeSubsonicLibrary.h"
#include "fakes/FakeSubsonicServer.h"
#include "fakes/SubsonicReplyNode.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <optional>

namespace vantelo::test {

// The ways real Subsonic-API servers differ from the protocol text. Each
// switch defaults to the form most servers answer with.
struct FakeSubsonicQuirks {
    enum class TokenAuth {
        accepted,
        refusedWithCode41, // "Token authentication not supported"
        refusedWithCode10, // a server that cannot check tokens asks for the password parameter
    };
    TokenAuth tokenAuth = TokenAuth::accepted;
    // Users the server checks against a directory (LDAP): it cannot verify a
    // token for them and refuses that form with code 41 ("Token authentication
    // not supported for LDAP users"), while taking their password form ("p",
    // plain or "enc:" + hex); its other users keep the token form.
    QSet<QString> directoryUsers;

    // An empty search query fails with code 10 instead of listing everything.
    bool rejectsEmptySearchQuery = false;
    // A query of two double-quote characters is taken literally (finds nothing)
    // instead of listing everything.
    bool quotesQueryIsLiteral = false;

    // Methods this server does not offer, and how it says so.
    QSet<QString> missingMethods;
    bool missingMethodAsError0 = false; // error 0 "Unknown method" instead of HTTP 404

    // JSON replies leave an empty list's key out ({"albumList2": {}}).
    bool emptyListsWithoutKey = false;
    // A lyrics search without a match answers no "lyrics" element at all.
    bool lyricsReplyWithoutElement = false;
    // Starring an item that is already starred fails with error 0.
    bool starringStarredFails = false;
    // Entry positions to remove are applied one after another, each to the
    // list as the previous removal left it (true), or all against the list as
    // the request found it (false).
    bool removalsAppliedInOrder = true;
    // createPlaylist answers an empty success reply instead of the playlist.
    bool createPlaylistAnswersNothing = false;
    // Calls refused with error 0, by method name: the numbers of the calls
    // (the first call of a method is 1) a flaky server fails.
    QHash<QString, QSet<int>> refusedCalls;
    // Ratings of albums and artists need the ids "al-" and "ar-" + id; a bare
    // album or artist id is answered with HTTP 404.
    bool ratingNeedsPrefixedIds = false;
    // Answers JSON even when the request asks for no format.
    bool jsonWithoutFormatParameter = false;
    // How long the answers of a method wait before they are sent, by method
    // name (on the injectable clock: fake time in tests, real in benchmarks).
    QHash<QString, int> replyDelayMs;
    // Pages held back: requests of `method` whose offset parameter
    // `offsetParameter` is at least `from` are answered only after a day (on
    // the injectable clock), so a listing is cut there ("search3" with
    // "songOffset" 1000: a song listing after its first thousand songs).
    struct HeldPages {
        QString method;
        QString offsetParameter;
        int from = 0;
    };
    std::optional<HeldPages> heldPages;

    // How "stream" sends a body: in this many pieces, this far apart (on the
    // injectable clock), cut off after so many bytes (the whole length still
    // announced), and transcodes chunked without a length, as servers that
    // transcode on the fly do.
    int streamPieces = 1;
    int streamPieceIntervalMs = 0;
    std::optional<qint64> streamCutAfterBytes;
    bool chunkedTranscodes = false;

    // A server that takes only the password form (token requests answered
    // with error 10), lists the whole library for an empty search, offers
    // none of the optional methods and so tells no song count.
    static FakeSubsonicQuirks passwordOnlyServer();
};

// The loopback Subsonic server grown into a small but faithful one over an
// in-memory library: besides the authentication check of FakeSubsonicServer
// (and the protocol version check), it answers every "rest/*" method the
// client uses in XML or, for "f=json", in JSON, pages lists with the real
// limits (at most 500 albums or random songs per request), applies playlist
// edits, stars, ratings and play reports to the library and streams songs
// with byte ranges. Playlists of another of its users are listed only when
// public and cannot be edited (error 50).
class FakeSubsonicLibraryServer : public FakeSubsonicServer {
public:
    explicit FakeSubsonicLibraryServer(FakeSubsonicLibrary library = {});

    // "http://127.0.0.1:<port>/": the form hosts are stored in.
    QString hostUrl() const { return baseUrl().toString(); }

    FakeSubsonicLibrary& library() { return m_library; }
    FakeSubsonicQuirks& quirks() { return m_quirks; }
    // The reply envelope: protocol version, server type and version attributes.
    SubsonicEnvelope& envelope() { return m_envelope; }

    void addUser(const QString& name, const QString& password);
    // Answers `method` with `handler` from now on, after the authentication.
    void overrideMethod(const QString& method, FakeHandler handler);
    void clearOverride(const QString& method) { m_overrides.remove(method); }

    // Requests received for `method` ("ping", "search3" ...), in order.
    QList<RecordedRequest> callsOf(const QString& method) const;
    // The method names of every request received, in order.
    QStringList methodsCalled() const;
    int requestCount() const { return int(requests().size()); }
    void clearRequests() { http().clearRequests(); }

    // Streams being sent now, and the most sent at once so far.
    int streamsInFlight() const { return http().bodiesInFlight(QStringLiteral("/rest/stream")); }
    int maxStreamsInFlight() const { return http().maxBodiesInFlight(QStringLiteral("/rest/stream")); }
    // Bytes of the latest stream's body sent so far.
    qint64 latestStreamBytesSent() const { return http().latestBodyBytesSent(QStringLiteral("/rest/stream")); }

    // For a library that no longer changes while it is served (a
    // benchmark's): each album list order is sorted once and kept, and the
    // library's lookups are built now rather than by the first request.
    void keepAlbumOrders();

    // Song ids reported as playing now, latest last.
    const QStringList& nowPlaying() const { return m_nowPlaying; }

protected:
    Verdict authenticate(const RecordedRequest& request) override;

private:
    FakeReply answer(const QString& method, const RecordedRequest& request, const QString& user);
    bool wantsJson(const RecordedRequest& request) const;
    FakeReply failureReply(bool json, int code, const QString& message) const;

    FakeSubsonicLibrary m_library;
    FakeSubsonicQuirks m_quirks;
    SubsonicEnvelope m_envelope;
    QHash<QString, QString> m_users;
    QHash<QString, FakeHandler> m_overrides;
    QHash<QString, int> m_callCounts;
    QStringList m_nowPlaying;
    int m_nextPlaylistNumber = 1;
    std::optional<QHash<QString, QList<const FakeSubsonicAlbum*>>> m_albumOrders;

    friend class FakeSubsonicMethods;
};

// The method name of a "rest/<method>" or "rest/<method>.view" path; empty for other paths.
QString subsonicMethodOf(const QString& path);

} // namespace vantelo::test
