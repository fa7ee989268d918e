/*
 * Turns a song's fields into the short texts of its list row. The functions keep no state;
 * songFormatChip asks songKnown first, so an unknown song gets the duration message instead of a
 * format.
 */
#include "ui/widgets/songlist/SongTileFormat.h"

#include "core/text/Message.h"

#include <QFileInfo>

namespace vantelo {

namespace {

const Message kUnknownDuration{"songTileUnknownDuration", "未知时长", "未知時長", "Duración desconocida",
                               "Unknown Duration"};

} // namespace

bool songKnown(const Song& song)
{
    return song.size > 0 || song.duration > 0;
}

QString songTileLeadingText(const Song& song, const QString& indexText, bool albumMode)
{
    return albumMode ? QString::number(song.track.value_or(1)) : indexText;
}

QString songFormatChip(const SongEntity& song, bool hideBitRate)
{
    if (!songKnown(song))
        return kUnknownDuration.text();
    QStringList parts;
    if (song.suffix) {
        // A downloaded song plays from its file, whose format may differ from the server's.
        const std::optional<QString> cached = song.localSong ? song.localSong->cachedFilePath : std::nullopt;
        // The text after the file name's last dot counts, so "a.mp3" gives "mp3" even if the
        // server says "flac"; a path without a suffix falls back to the server's.
        parts << (cached && !QFileInfo(*cached).suffix().isEmpty() ? QFileInfo(*cached).suffix() : *song.suffix);
    }
    // A song without a bit rate shows none rather than "0K".
    if (!hideBitRate && song.bitRate > 0)
        parts << QString::number(song.bitRate) + QLatin1Char('K');
    return parts.join(QLatin1Char(' '));
}

QString songTileSubtitle(const Song& song)
{
    const QString artists = song.artists.join(QLatin1Char('/'));
    QStringList parts;
    // Trimming only tests for blankness; the text itself is added unchanged.
    if (!artists.trimmed().isEmpty())
        parts << artists;
    if (!song.album.trimmed().isEmpty())
        parts << song.album;
    return parts.join(QStringLiteral(" - "));
}

} // namespace vantelo
