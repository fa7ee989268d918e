/*
 * Builds the query parameters of a Subsonic stream request and picks the cover id to ask for. Both
 * functions work from their arguments alone and keep no state, so they can be called in any order.
 * The enum switches have a fallback after the last case, so an unexpected value still gives a
 * usable text.
 */
#include "server/subsonic/SubsonicUrls.h"

namespace vantelo {

namespace {

QString formatParameter(AudioFormat format)
{
    switch (format) {
    case AudioFormat::origin: return QStringLiteral("raw");
    case AudioFormat::mp3: return QStringLiteral("mp3");
    case AudioFormat::aac: return QStringLiteral("aac");
    case AudioFormat::opus: return QStringLiteral("opus");
    }
    return QStringLiteral("raw");
}

QString maxBitRate(AudioQuality quality)
{
    switch (quality) {
    case AudioQuality::origin: return QStringLiteral("0");
    case AudioQuality::high: return QStringLiteral("320");
    case AudioQuality::higher: return QStringLiteral("256");
    case AudioQuality::low: return QStringLiteral("128");
    case AudioQuality::standard:
    case AudioQuality::unknown: break;
    }
    return QStringLiteral("192");
}

// Applying it twice changes nothing: "7" becomes "al-7", and "al-7" stays as it is. The test is
// case-sensitive.
QString prefixed(const QString& prefix, const QString& id) { return id.startsWith(prefix) ? id : prefix + id; }

} // namespace

QueryItems subsonicStreamParameters(const QString& songId, AudioFormat format, AudioQuality quality,
                                    bool estimateContentLength)
{
    // Original quality overrides the format before the list is built, so mp3 with origin gives
    // "raw" and "0".
    if (quality == AudioQuality::origin)
        format = AudioFormat::origin;
    QueryItems items{{QStringLiteral("id"), songId},
                     {QStringLiteral("format"), formatParameter(format)},
                     {QStringLiteral("maxBitRate"), maxBitRate(quality)}};
    if (estimateContentLength)
        items.append({QStringLiteral("estimateContentLength"), QStringLiteral("true")});
    return items;
}

QString subsonicCoverArtId(const QString& itemId, CoverType type, const std::optional<QString>& coverId)
{
    // Some servers refuse a prefixed id ("Invalid ID"): the id a reply
    // carried is used as it came.
    const bool sentByServer = coverId && !coverId->isEmpty();
    // An absent or empty server id falls through to the prefixed item id; a song or playlist
    // ignores coverId even when one was sent.
    if (sentByServer && (type == CoverType::album || type == CoverType::artist))
        return *coverId;
    switch (type) {
    case CoverType::artist: return prefixed(QStringLiteral("ar-"), itemId);
    case CoverType::album: return prefixed(QStringLiteral("al-"), itemId);
    case CoverType::song:
    case CoverType::playlist: break;
    }
    return itemId;
}

} // namespace vantelo
