#pragma once

#include "model/records/LyricsInfo.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace vantelo {

class NativeHttpClientHolder;

// The song a lyrics search or confirmation is about.
struct LyricsSong {
    QString title;
    QString artist;
    QString album;
    std::optional<QString> path; // file path on the server
};

// The user's own lyrics service (the custom API settings' "lyricUrl" and
// "lyricConfirmUrl"), reached through the outside-services HTTP client. Both
// requests carry the header "authorization" with the configured
// authentication text, empty when none is configured. `http` lives for the
// whole run (the application context's).

// Lyrics candidates for a song, each with the plugin "Custom API". A JSON
// reply is a list of {"title", "artist", "id", "lyrics"}; any other reply is
// one candidate holding the whole body. Never fails: a failed request or an
// unreadable reply is logged and gives an empty list.
QCoro::Task<QList<LyricsInfo>> searchCustomLyrics(NativeHttpClientHolder& http, QString searchUrl, std::optional<QString> authentication,
                                                  LyricsSong song, qint64 duration, int limit);

// Tells the service which lyrics the user chose. True only when the service
// answered with a 2xx status; every failure is logged and gives false.
QCoro::Task<bool> confirmCustomLyrics(NativeHttpClientHolder& http, QString confirmUrl, std::optional<QString> authentication, LyricsSong song,
                                      QString lyrics, std::optional<QString> lyricsId = std::nullopt);

} // namespace vantelo
