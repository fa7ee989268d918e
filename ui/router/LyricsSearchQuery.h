#pragma once

#include <QString>
#include <QVariantMap>

namespace vantelo {

class AppRouter;
class NowPlaying;

// The song a lyrics search is about; travels as the route's extra value.
struct LyricsSearchQuery {
    QString id; // the library row key
    QString itemId;
    QString title;
    QString artist;
    QString album;
    QString path;

    // Keys "id", "itemId", "title", "artist", "album", "path".
    QVariantMap toMap() const;
    static LyricsSearchQuery fromMap(const QVariantMap& map);
};

// Opens the lyrics search ("searchLyrics") for the queue's current song;
// "Current song does not exist" without one.
bool searchLyricsForCurrentSong(const NowPlaying& player, AppRouter& router);

} // namespace vantelo
