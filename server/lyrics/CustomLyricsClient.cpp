/*
 * Talks to a lyrics service at a given URL in two calls: a search that returns candidates and a
 * confirmation that posts the chosen lyrics. Both send the same authorization header, and a failed
 * exchange ends in a log line and an empty list or false instead of an exception. The search first
 * fetches the reply, then has candidatesFrom turn it into LyricsInfo entries.
 */
#include "server/lyrics/CustomLyricsClient.h"

#include "core/logging/Log.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/http/QueryItems.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace vantelo {

namespace {

const QString kPlugin = QStringLiteral("Custom API");

HttpHeaders authorizationHeader(const std::optional<QString>& authentication)
{
    // A non-null empty value: Qt drops a header whose value is null, and the
    // service expects the header even without a configured text.
    QByteArray value("");
    if (authentication)
        value.append(authentication->toUtf8());
    return HttpHeaders{{"authorization", value}};
}

// Throws when the value is not a string, which is how a wrongly typed title or artist fails the
// whole reply.
QString textOf(const nlohmann::json& value) { return QString::fromStdString(value.get<std::string>()); }

// The candidates of a reply; throws when a JSON reply is not a list of maps
// each holding a text "lyrics".
QList<LyricsInfo> candidatesFrom(const HttpResponse& reply, const LyricsSong& song)
{
    const QString fallbackId = song.path.value_or(QString());
    // A reply of another type is taken whole as the lyrics of one candidate, described by the song
    // that was searched for.
    if (!reply.contentType().contains("application/json"))
        return {LyricsInfo{song.title, song.artist, fallbackId, kPlugin, QString::fromUtf8(reply.body)}};

    const nlohmann::json list = reply.json();
    if (!list.is_array())
        throw std::runtime_error("lyrics reply is not a list");
    QList<LyricsInfo> candidates;
    // One bad entry throws and discards the candidates gathered so far.
    for (const nlohmann::json& element : list) {
        if (!element.is_object() || !element.contains("lyrics") || !element["lyrics"].is_string())
            throw std::runtime_error("lyrics entry without a text \"lyrics\"");
        LyricsInfo info;
        info.title = element.contains("title") ? textOf(element["title"]) : song.title;
        info.artist = element.contains("artist") ? textOf(element["artist"]) : song.artist;
        // An id may be of any JSON type: the string "a7" stays as it is, while the number 42 is
        // dumped to "42". With none, the song's path serves, or empty text without a path.
        if (!element.contains("id"))
            info.id = fallbackId;
        else if (element["id"].is_string())
            info.id = textOf(element["id"]);
        else
            info.id = QString::fromStdString(element["id"].dump());
        info.lyric = textOf(element["lyrics"]);
        info.plugin = kPlugin;
        candidates.append(std::move(info));
    }
    return candidates;
}

} // namespace

// The song is taken by value because it is read again after the request suspends, when a caller's
// temporary could be gone.
QCoro::Task<QList<LyricsInfo>> searchCustomLyrics(NativeHttpClientHolder& http, QString searchUrl, std::optional<QString> authentication,
                                                  LyricsSong song, qint64 duration, int limit)
{
    QueryItems query{{QStringLiteral("title"), song.title},
                     {QStringLiteral("artist"), song.artist},
                     {QStringLiteral("album"), song.album},
                     {QStringLiteral("offset"), QStringLiteral("0")},
                     {QStringLiteral("limit"), QString::number(limit)}};
    if (song.path)
        query.append({QStringLiteral("path"), *song.path});
    query.append({QStringLiteral("duration"), QString::number(duration)});

    // Held outside the try so that fetching and parsing fail apart, each with its own log message.
    std::optional<HttpResponse> reply;
    try {
        const auto client = http.nativeHttpClient();
        reply = co_await client->get(withQuery(QUrl(searchUrl), query), authorizationHeader(authentication));
    } catch (const std::exception& error) {
        logError(QStringLiteral("获取歌词失败：") + QString::fromUtf8(error.what()));
        co_return QList<LyricsInfo>{};
    }
    try {
        co_return candidatesFrom(*reply, song);
    } catch (const std::exception& error) {
        logError(QStringLiteral("解析歌词失败：") + QString::fromUtf8(error.what()));
    }
    co_return QList<LyricsInfo>{};
}

// Yields true once the post returns without throwing; the content of the reply is not looked at.
QCoro::Task<bool> confirmCustomLyrics(NativeHttpClientHolder& http, QString confirmUrl, std::optional<QString> authentication, LyricsSong song,
                                      QString lyrics, std::optional<QString> lyricsId)
{
    nlohmann::ordered_json body{{"title", song.title.toStdString()},
                                {"artist", song.artist.toStdString()},
                                {"album", song.album.toStdString()},
                                {"lyrics", lyrics.toStdString()}};
    // Optional keys are left out when unset instead of being sent as null.
    if (song.path)
        body["path"] = song.path->toStdString();
    if (lyricsId)
        body["lyricsId"] = lyricsId->toStdString();
    try {
        const auto client = http.nativeHttpClient();
        // The client refuses every reply outside 2xx, so only a real answer counts.
        co_await client->post(QUrl(confirmUrl), RequestBody::json(std::move(body)), authorizationHeader(authentication));
    } catch (const std::exception& error) {
        logError(QStringLiteral("歌词确认失败：") + QString::fromUtf8(error.what()));
        co_return false;
    }
    logInfo(QStringLiteral("歌词确认成功"));
    co_return true;
}

} // namespace vantelo
