/*
 * Sends changes to a Plex server, such as playlist edits, deletions, ratings, play reports and
 * metadata matches, and also reads lyrics and the match agents. Each method builds its query, then
 * awaits send() or getXml(). The edits that return a plain true do so once their sends have come
 * back, without looking at the status, whereas sendMetadataMatch() requires a 200. Between calls
 * the object keeps the server info behind item addresses, the last reported session and the cached
 * agent list.
 */
#include "server/plex/PlexApi.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "model/lyrics/LrcTimeTag.h"
#include "server/http/ServerAuth.h"
#include "server/readers/PlexAccountReaders.h"
#include "server/readers/PlexReaders.h"
#include "server/records/ServerConfig.h"

namespace vantelo {

namespace {

const QString kPlexLibraryIdentifier = QStringLiteral("com.plexapp.plugins.library");

// Agents the match action cannot use: they match nothing by name.
const QStringList kSkippedPlexAgents = {
    QStringLiteral("com.plexapp.agents.localmedia"), QStringLiteral("com.plexapp.agents.fanarttv"),
    QStringLiteral("com.plexapp.agents.htbackdrops"), QStringLiteral("org.musicbrainz.agents.music"),
    QStringLiteral("tv.plex.agents.music"),
};

QString plexReasonName(PlayingSessionChangedReason reason)
{
    switch (reason) {
    case PlayingSessionChangedReason::timeUpdate: return QStringLiteral("timeUpdate");
    case PlayingSessionChangedReason::pause: return QStringLiteral("pause");
    case PlayingSessionChangedReason::unpause: return QStringLiteral("unpause");
    case PlayingSessionChangedReason::playbackRateChange: return QStringLiteral("playbackRateChange");
    case PlayingSessionChangedReason::trackChange: return QStringLiteral("trackChange");
    case PlayingSessionChangedReason::report: return QStringLiteral("report");
    }
    // Reached only with a value that has no case above.
    return QString();
}

// For the log only: values are not percent-encoded, so the text is no usable query string.
QString plexQueryText(const QueryItems& query)
{
    QStringList parts;
    for (const auto& [name, value] : query)
        parts << name + u'=' + value;
    return parts.join(u'&');
}

// One lyric stream's lines as LRC text.
QString plexLyricStreamToLrc(XmlNode lyrics)
{
    // Only Line elements count. A line's text can be split over several child elements, which are
    // joined without a separator. A line without a startOffset is timed at 0, and one without text
    // still gives its tag, so an empty line keeps its place.
    QStringList lines;
    for (XmlNode line : lyrics.children("Line")) {
        XmlReplyFields f(line);
        QString text;
        for (XmlNode span : line.children()) {
            if (span.type() == pugi::node_element)
                text += XmlReplyFields(span).textOr("text");
        }
        lines << lrcTimeTag(f.integer("startOffset", 0)) + u' ' + text;
    }
    return lines.join(u'\n');
}

} // namespace

// ---- playlists

QCoro::Task<QString> PlexApi::itemUri(QStringList songIds)
{
    // The address needs the machine identifier, so the server status is fetched first when no
    // server info is there yet.
    if (!serverInfo())
        co_await getServerStatus();
    // Songs 12 and 15 give one address that ends in "metadata/12,15", so a single request can name
    // many songs.
    co_return QStringLiteral("server://") + serverInfo()->machineIdentifier
        + QStringLiteral("/com.plexapp.plugins.library/library/metadata/") + songIds.join(u',');
}

// Creates the playlist with its songs in one request and returns the new id taken from the reply,
// or none when the reply holds no Playlist element.
QCoro::Task<std::optional<QString>> PlexApi::sendCreatePlaylist(QString name, QStringList songIds,
                                                                std::optional<QString>, std::optional<bool>)
{
    const QString uri = co_await itemUri(songIds);
    const QueryItems query{{QStringLiteral("type"), QStringLiteral("audio")},
                           {QStringLiteral("title"), name},
                           {QStringLiteral("smart"), QStringLiteral("0")},
                           {QStringLiteral("uri"), uri}};
    HttpRequest request = serverRequest("POST", QStringLiteral("playlists"), query);
    const HttpResponse response = co_await send(std::move(request));
    const XmlReply reply(response.body);
    const XmlNode playlist = reply.root().child("Playlist");
    if (!playlist)
        co_return std::nullopt;
    // Only the id is wanted, so the owner can stay empty.
    co_return plexPlaylistOf(playlist, sectionId(), serverId(), QString()).itemId;
}

// Runs up to three kinds of change in a fixed order: add, remove, then rename or comment. An
// exception from one request skips the rest, while the changes already sent are not rolled back.
QCoro::Task<bool> PlexApi::sendUpdatePlaylist(PlaylistUpdate update)
{
    const QString path = QStringLiteral("playlists/") + update.playlistId;
    if (!update.itemIdsToAdd.isEmpty()) {
        const QStringList added = textsOf(update.itemIdsToAdd);
        const QString uri = co_await itemUri(added);
        const QueryItems query{{QStringLiteral("uri"), uri}};
        HttpRequest request = serverRequest("PUT", path + QStringLiteral("/items"), query);
        co_await send(std::move(request));
    }
    // These are ids of playlist entries, not of songs, and each one takes its own request.
    for (const QString& entry : update.entryIdsToRemove) {
        HttpRequest request = serverRequest("DELETE", path + QStringLiteral("/items/") + entry);
        co_await send(std::move(request));
    }
    // Only a rename or a new comment changes the playlist itself: a title
    // sent without a name would blank it.
    if (update.name || update.comment) {
        QueryItems details;
        if (update.name)
            details.emplaceBack(QStringLiteral("title"), *update.name);
        if (update.comment)
            details.emplaceBack(QStringLiteral("summary"), *update.comment);
        HttpRequest request = serverRequest("PUT", path, details);
        co_await send(std::move(request));
    }
    co_return true;
}

QCoro::Task<bool> PlexApi::sendDeletePlaylist(QString playlistId)
{
    HttpRequest request = serverRequest("DELETE", QStringLiteral("playlists/") + playlistId);
    co_await send(std::move(request));
    co_return true;
}

// One request for each item, in turn; an exception skips the items that follow.
QCoro::Task<bool> PlexApi::sendDeleteItems(QStringList itemIds)
{
    for (const QString& id : itemIds) {
        HttpRequest request = serverRequest("DELETE", QStringLiteral("library/metadata/") + id);
        co_await send(std::move(request));
    }
    co_return true;
}

// ---- ratings and play reports

QCoro::Task<bool> PlexApi::sendRating(ItemTarget target, int rating)
{
    // Only the first id given in the target is rated. The rating is sent unscaled and unchecked,
    // so it must already be on the server's scale.
    const QString key = target.firstGiven().text();
    const QueryItems query{{QStringLiteral("key"), key},
                           {QStringLiteral("identifier"), kPlexLibraryIdentifier},
                           {QStringLiteral("rating"), QString::number(rating)}};
    HttpRequest request = serverRequest("PUT", QStringLiteral(":/rate"), query);
    co_await send(std::move(request));
    co_return true;
}

// Sends at most one request for a play state. playbackChangeReason() decides first: without a
// reason nothing is sent and lastSession is not set here.
QCoro::Task<> PlexApi::sendScrobble(ScrobbleReport report)
{
    const QString& songId = report.song.id;
    const bool playing = !report.paused;
    const auto reason =
        playbackChangeReason(songId, playing, report.position, report.completed, report.playbackRate);
    if (!reason)
        co_return;
    // A completed play that is not to be remembered goes to the scrobble address alone. It returns
    // before lastSession is set, unlike the timeline report below.
    if (!report.remember && report.completed) {
        const QueryItems query{{QStringLiteral("key"), songId}, {QStringLiteral("identifier"), kPlexLibraryIdentifier}};
        HttpRequest request = serverRequest("GET", QStringLiteral(":/scrobble"), query);
        co_await send(std::move(request));
        co_return;
    }
    // In the state, completed outranks playing: a report that is both goes out as "stopped".
    const QString position = QString::number(report.position.count());
    const QueryItems query{
        {QStringLiteral("ratingKey"), songId},
        {QStringLiteral("key"), QStringLiteral("/library/metadata/") + songId},
        {QStringLiteral("time"), position},
        {QStringLiteral("playbackTime"), position},
        {QStringLiteral("duration"), QString::number(report.duration.count())},
        {QStringLiteral("state"), report.completed ? QStringLiteral("stopped")
                                  : playing        ? QStringLiteral("playing")
                                                   : QStringLiteral("paused")},
    };
    // Set before the request is awaited, so it holds the new state even while the request is under
    // way or when it fails.
    lastSession = PlayingSession{songId, playing, report.completed, report.position, report.playbackRate};
    logDebug(QStringLiteral("Scrobble: ") + plexReasonName(*reason) + QStringLiteral(", query: ") + plexQueryText(query));
    HttpRequest request = serverRequest("GET", QStringLiteral(":/timeline"), query);
    co_await send(std::move(request));
}

// ---- lyrics

QCoro::Task<QList<LyricsInfo>> PlexApi::fetchLyrics(Song song)
{
    // The id holds a part key and then the lyric stream keys: "88,501,502" asks for streams 501
    // and 502. Without an id, split() still gives one empty entry, so removeFirst() has something
    // to remove and no request is made.
    QStringList keys = song.mediaSourceId.value_or(QString()).split(u',');
    keys.removeFirst(); // the part key
    // All streams at once; the answers keep the order of the keys.
    std::vector<QCoro::Task<HttpResponse>> requests;
    requests.reserve(size_t(keys.size()));
    const QueryItems asXml{{QStringLiteral("format"), QStringLiteral("xml")}};
    for (const QString& key : keys) {
        HttpRequest request = serverRequest("GET", QStringLiteral("library/streams/") + key, asXml);
        requests.push_back(send(std::move(request)));
    }
    QList<LyricsInfo> found;
    // A stream that fails is logged and left out, and the others still count.
    for (QCoro::Task<HttpResponse>& request : requests) {
        std::exception_ptr failure;
        try {
            const HttpResponse response = co_await std::move(request);
            const XmlReply reply(response.body);
            const XmlNode lyrics = reply.root().first_child();
            LyricsInfo info;
            info.title = song.title;
            info.artist = song.artists.join(u'/');
            info.plugin = XmlReplyFields(lyrics).textOr("provider", QStringLiteral("plex"));
            info.lyric = plexLyricStreamToLrc(lyrics);
            found.append(std::move(info));
        } catch (const OwnerGone&) {
            // Ends the whole fetch; the handler below would take it for one failed stream.
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            logDebug(QStringLiteral("lyricError: ") + errorText(failure));
    }
    co_return found;
}

// ---- metadata matching

QCoro::Task<QList<PlexMatch>> PlexApi::fetchMetadataMatches(QString itemId, QString agent)
{
    const QueryItems query{{QStringLiteral("manual"), QStringLiteral("0")}, {QStringLiteral("agent"), agent}};
    const XmlReply reply =
        co_await getXml(QStringLiteral("library/metadata/") + itemId + QStringLiteral("/matches"), query);
    QList<PlexMatch> matches;
    for (XmlNode element : reply.root().children()) {
        if (element.type() == pugi::node_element)
            matches.append(plexMatchFromElement(element));
    }
    co_return matches;
}

QCoro::Task<bool> PlexApi::sendMetadataMatch(QString itemId, QString name, QString guid)
{
    const QueryItems query{{QStringLiteral("name"), name}, {QStringLiteral("guid"), guid}};
    HttpRequest request =
        serverRequest("PUT", QStringLiteral("library/metadata/") + itemId + QStringLiteral("/match"), query);
    const HttpResponse response = co_await send(std::move(request));
    co_return response.statusCode == 200;
}

QCoro::Task<QList<PlexMetadataAgent>> PlexApi::fetchMetadataAgentConfig()
{
    // Filled by the first successful call and kept for later ones, even when the list is empty. A
    // failed request leaves it unset, so the next call tries again.
    if (m_agents) {
        const QList<PlexMetadataAgent> cached = *m_agents; // a copy: co_return would move from the cache
        co_return cached;
    }
    // The token goes as a header here too, never in the address.
    const XmlReply reply = co_await getXml(QStringLiteral("system/agents/com.plexapp.agents.none/config/8"));
    QList<PlexMetadataAgent> agents;
    for (XmlNode element : reply.root().children()) {
        if (element.type() != pugi::node_element)
            continue;
        // An element lacking its identifier or name is passed over, as are the agents of the skip
        // list.
        XmlReplyFields f(element);
        const auto identifier = f.text("identifier");
        const auto name = f.text("name");
        if (!identifier || !name || kSkippedPlexAgents.contains(*identifier))
            continue;
        agents.append(PlexMetadataAgent{*identifier, *name});
    }
    m_agents = agents;
    co_return agents;
}

} // namespace vantelo
