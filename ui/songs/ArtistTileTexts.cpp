/*
 * Supplies an artist row's avatar letter, song count line and name copying, all without state of
 * its own.
 */
#include "ui/songs/ArtistTileTexts.h"

#include "core/text/Message.h"
#include "core/platform/Clipboard.h"

#include <algorithm>

namespace vantelo {

namespace {
const Message kArtistSongs{"artistTileSongs", "%1 首歌曲", "%1 首歌曲", "%1 canciones", "%1 songs"};
} // namespace

ArtistTileTexts& ArtistTileTexts::instance()
{
    static ArtistTileTexts texts;
    return texts;
}

QString ArtistTileTexts::avatarLetter(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("#");
    // Characters beyond the basic plane take two UTF-16 units, so a name starting with an emoji
    // needs both; an unpaired surrogate counts as one.
    const int length = name.size() > 1 && name.at(0).isHighSurrogate() && name.at(1).isLowSurrogate() ? 2 : 1;
    return name.left(length);
}

QString ArtistTileTexts::songCountText(qint64 count) { return kArtistSongs.text().arg(std::max<qint64>(count, 0)); }

void ArtistTileTexts::copyName(const QString& name) { copyToClipboard(name); }

} // namespace vantelo
