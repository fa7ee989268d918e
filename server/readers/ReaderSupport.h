#pragma once

#include "model/records/Album.h"
#include "model/records/Artist.h"
#include "model/records/ModelDates.h"
#include "model/records/Playlist.h"
#include "model/records/Song.h"
#include "model/server/MusicServerType.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cmath>
#include <limits>
#include <optional>

namespace vantelo::readers {

// Small pieces every reply reader shares.

// The kind's name ("subsonic", "emby", ...), built once per kind.
const QString& kindText(MusicServerType type);

// The section id of kinds and servers without library sections.
const QString& defaultSectionId();

// Empty records of one server and section, as every reader starts them.
Song newSong(MusicServerType kind, const QString& serverId, const QString& sectionId);
Album newAlbum(MusicServerType kind, const QString& serverId, const QString& sectionId);
Artist newArtist(MusicServerType kind, const QString& serverId, const QString& sectionId);
Playlist newPlaylist(MusicServerType kind, const QString& serverId, const QString& sectionId);

// Names with their parallel ids (artists, album artists).
struct NamesAndIds {
    QStringList names;
    QStringList ids;
};

template <typename Record>
void setArtists(Record& record, NamesAndIds artists, NamesAndIds albumArtists)
{
    record.artists = std::move(artists.names);
    record.artistIds = std::move(artists.ids);
    record.albumArtists = std::move(albumArtists.names);
    record.albumArtistIds = std::move(albumArtists.ids);
}

// The parsed local date-time, or the current local time.
inline QDateTime orNow(const std::optional<QDateTime>& dateTime) { return dateTime ? *dateTime : nowLocal(); }

// A one-element list of the text; an empty list when it is absent.
inline QStringList oneOrNone(const std::optional<QString>& text) { return text ? QStringList{*text} : QStringList{}; }

// Whole numbers divided and rounded up (Emby ticks to seconds, bit/s to kbit/s).
inline qint64 divideRoundingUp(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return (value % divisor > 0) ? quotient + 1 : quotient;
}

// Emby and Jellyfin durations: 10,000,000 ticks per second, rounded up.
inline qint64 secondsFromTicks(qint64 ticks) { return divideRoundingUp(ticks, 10'000'000); }

// A decimal number truncated toward zero to a whole number. Every reply
// number that becomes an integer goes through here: a value beyond the range
// of qint64 gives the nearest end of it, one that is not finite gives 0.
inline qint64 truncated(double value)
{
    if (!std::isfinite(value))
        return 0;
    // 2^63, exact as a double; every double strictly between -2^63 and 2^63 converts.
    constexpr double twoTo63 = 9223372036854775808.0;
    if (value >= twoTo63)
        return std::numeric_limits<qint64>::max();
    if (value <= -twoTo63)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(value));
}

// A sum of reply numbers that stops at the ends of qint64 instead of overflowing.
inline qint64 saturatingSum(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

} // namespace vantelo::readers
