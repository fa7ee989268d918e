/*
 * Builds the address a song is played from, reports playback back to the server and fetches
 * lyrics. streamUrl comes first: it files a play session under the song's id in m_playSessions,
 * and sendScrobble looks that entry up to name the same session and play method; a song without
 * one gets no session report. Across reports, lastSession holds the last state taken in and
 * m_lastSessionReport the body that opened the current playback. fetchLyrics stands apart and
 * follows the dialect's choice of source.
 */
#include "server/emby_jellyfin/MediaBrowserApi.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/time/Clock.h"
#include "server/emby_jellyfin/MediaBrowserReplies.h"
#include "server/readers/EmbyReaders.h"
#include "server/records/ClientDevice.h"
#include "server/records/ServerConfig.h"

namespace vantelo {

namespace {

using Json = nlohmann::ordered_json;

// Leaves standard and unknown to the return below the switch, so both ask for 192000.
QString maxStreamingBitrate(AudioQuality quality)
{
    switch (quality) {
    case AudioQuality::high: return QStringLiteral("320000");
    case AudioQuality::low: return QStringLiteral("128000");
    case AudioQuality::higher: return QStringLiteral("256000");
    case AudioQuality::origin: return QStringLiteral("200000000");
    case AudioQuality::standard:
    case AudioQuality::unknown: break;
    }
    return QStringLiteral("192000");
}

QString formatName(AudioFormat format)
{
    switch (format) {
    case AudioFormat::origin: return QStringLiteral("origin");
    case AudioFormat::mp3: return QStringLiteral("mp3");
    case AudioFormat::aac: return QStringLiteral("aac");
    case AudioFormat::opus: return QStringLiteral("opus");
    }
    return QStringLiteral("origin");
}

// The start time down to the millisecond, as 17 digits, is the whole session id: equal starts give
// equal ids, so streamUrl keeps a session just by keeping its start.
QString sessionIdOf(const QDateTime& start) { return start.toString(QStringLiteral("yyyyMMddHHmmsszzz")); }

// A tick is 100 nanoseconds, so a millisecond holds 10000: a position of 1500 ms becomes 15000000.
qint64 ticksOf(std::chrono::milliseconds position) { return qint64(position.count()) * 10000; }

} // namespace

QString MediaBrowserApi::streamUrl(const StreamRequest& stream)
{
    const QDateTime now = Clock::instance().now();
    PlaySession session{now, stream.quality != AudioQuality::origin};
    // A start younger than kPlaySessionReuse is carried over, so asking again for the same song's
    // address keeps its PlaySessionId. The carried start is not renewed: the window counts from
    // the first request, and once it has passed the song gets a new session. The transcoding flag
    // follows the current quality either way.
    const auto previous = m_playSessions.constFind(stream.itemId.text());
    if (previous != m_playSessions.cend()
        && previous->start > now.addSecs(-std::chrono::seconds(kPlaySessionReuse).count()))
        session.start = previous->start;
    m_playSessions.insert(stream.itemId.text(), session);

    const ServerCredentials* credentials = currentCredentials(config());
    if (!credentials)
        throw std::runtime_error("the server has no current credentials");
    const ClientDevice* device = config().device();
    const QString bitRate = maxStreamingBitrate(stream.quality);
    const QString format = formatName(stream.format);
    const bool origin = stream.quality == AudioQuality::origin;
    QueryItems query = {{QStringLiteral("UserId"), credentials->userId.value_or(QString())},
                        {QStringLiteral("DeviceId"), device ? device->deviceId : QString()},
                        {QStringLiteral("MaxStreamingBitrate"), bitRate}};
    // "/stream" itself reads "AudioBitRate"; the other transcoding keys are
    // those of "/universal", kept for servers that take them here too.
    if (origin)
        query.emplaceBack(QStringLiteral("static"), QStringLiteral("true"));
    else
        query.emplaceBack(QStringLiteral("AudioBitRate"), bitRate);
    query += QueryItems{{QStringLiteral("Container"), format},
                        {QStringLiteral("TranscodingContainer"), format},
                        {QStringLiteral("AudioCodec"), format},
                        {QStringLiteral("TranscodingProtocol"), QStringLiteral("hls")},
                        {QStringLiteral("PlaySessionId"), sessionIdOf(session.start)},
                        {QStringLiteral("StartTimeTicks"), QStringLiteral("0")},
                        {QStringLiteral("EnableRedirection"), QStringLiteral("true")},
                        {QStringLiteral("EnableRemoteMedia"), QStringLiteral("false")}};
    const QUrl base(baseUrl() + QStringLiteral("Audio/") + stream.itemId.text() + QStringLiteral("/stream"));
    return withQuery(base, query).toString(QUrl::FullyEncoded);
}

// ---- play reports

QCoro::Task<> MediaBrowserApi::sendScrobble(ScrobbleReport report)
{
    const QString songId = report.song.id;
    const bool playing = !report.paused;
    // A completed play with remember unset takes a route of its own: it is posted as a played item
    // with its local time, and the method returns before any session state is touched.
    if (!report.remember && report.completed) {
        const QDateTime played = report.time ? report.time->toLocalTime() : Clock::instance().now();
        const QueryItems date = {{QStringLiteral("datePlayed"), played.toString(QStringLiteral("yyyyMMddHHmmss"))}};
        HttpRequest playedItem =
            request("POST", QStringLiteral("Users/") + userId() + QStringLiteral("/PlayedItems/") + songId, date);
        co_await send(std::move(playedItem));
        co_return;
    }
    // Asked before lastSession is overwritten below, while it still holds the previous report's
    // state. Without a reason nothing is sent and lastSession stays as it was.
    const std::optional<PlayingSessionChangedReason> reason =
        playbackChangeReason(songId, playing, report.position, report.completed, report.playbackRate);
    if (!reason)
        co_return;
    lastSession = PlayingSession{songId, playing, false, report.position, report.playbackRate};
    const auto session = m_playSessions.constFind(songId);
    if (session == m_playSessions.cend())
        co_return;

    // ordered_json keeps keys in insertion order, which the second position key added further down
    // depends on.
    Json body = Json::object();
    body["ItemId"] = songId.toStdString();
    body["PositionTicks"] = ticksOf(report.position);
    body["IsPaused"] = !playing;
    body["PlaySessionId"] = sessionIdOf(session->start).toStdString();
    body["PlaybackRate"] = report.playbackRate;
    body["PlayMethod"] = session->transcoding ? "Transcode" : "DirectPlay";

    using Reason = PlayingSessionChangedReason;
    if (*reason == Reason::trackChange) {
        // Copied before the body is moved into the request, since this copy is what the later stop
        // report sends.
        m_lastSessionReport = body;
        HttpRequest playing = request("POST", QStringLiteral("Sessions/Playing"));
        playing.body = RequestBody::json(std::move(body));
        co_await send(std::move(playing));
    } else if (*reason == Reason::report && m_lastSessionReport) {
        (*m_lastSessionReport)["IsPaused"] = false;
        HttpRequest stopped = request("POST", QStringLiteral("Sessions/Playing/Stopped"));
        stopped.body = RequestBody::json(*m_lastSessionReport);
        co_await send(std::move(stopped));
        // Forgotten only once the stop has been sent: if send throws, the body stays for a later
        // report. With it gone, further reports go out as progress.
        m_lastSessionReport.reset();
    } else {
        // Servers read keys regardless of case, the later one winning: the
        // remembered body's last position goes after its first.
        if (m_lastSessionReport)
            (*m_lastSessionReport)["positionTicks"] = ticksOf(report.position);
        HttpRequest progress = request("POST", QStringLiteral("Sessions/Playing/Progress"));
        progress.body = RequestBody::json(std::move(body));
        co_await send(std::move(progress));
    }
}

// ---- lyrics

QCoro::Task<QList<LyricsInfo>> MediaBrowserApi::fetchLyrics(Song song)
{
    const auto lyricsOf = [&](const QString& text) {
        return QList<LyricsInfo>{{song.title, song.artists.join(u'/'), song.id, m_dialect.lyricsPlugin, text}};
    };
    if (m_dialect.lyricsFromSubtitles) {
        // The source id has to hold exactly two parts: "abc,3" for song 7 asks for
        // Items/7/abc/Subtitles/3/Stream.js. Another count means no lyrics and no request.
        const QStringList reference = song.mediaSourceId.value_or(QString()).split(u',');
        if (reference.size() != 2)
            co_return QList<LyricsInfo>();
        // The header authenticates: nothing follows the address.
        const HttpResponse response = co_await get(QStringLiteral("Items/") + song.id + u'/' + reference[0]
                                                   + QStringLiteral("/Subtitles/") + reference[1]
                                                   + QStringLiteral("/Stream.js"));
        const JsonReply reply(response.body);
        const JsonValue root = reply.root();
        JsonValue events;
        if (!root.is_object() || root["TrackEvents"].get(events) != simdjson::SUCCESS || events.is_null())
            co_return QList<LyricsInfo>();
        co_return lyricsOf(trackEventsToLrc(events));
    }
    const auto& info = config().info;
    // An unknown version does not stop the request; a known 10.8.13 compares as -1 and ends here
    // with no lyrics.
    if (info && info->serverVersion && compareToJellyfin1090(*info->serverVersion) < 0)
        co_return QList<LyricsInfo>();
    // Failures of this route are logged and count as no lyrics, while in the subtitle branch above
    // they reach the caller.
    try {
        const HttpResponse response =
            co_await get(QStringLiteral("Audio/") + song.id + QStringLiteral("/Lyrics"));
        const JsonReply reply(response.body);
        const JsonValue root = reply.root();
        JsonValue lines;
        if (!root.is_object() || root["Lyrics"].get(lines) != simdjson::SUCCESS || lines.is_null())
            co_return QList<LyricsInfo>();
        co_return lyricsOf(lyricLinesToLrc(lines));
    } catch (const std::exception&) {
        logDebug(QStringLiteral("failed to fetch lyrics: ") + errorText(std::current_exception()));
    }
    co_return QList<LyricsInfo>();
}

} // namespace vantelo
