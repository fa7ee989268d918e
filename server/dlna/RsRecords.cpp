/*
 * Gives the record types their readable names and hash values. The hashes take in the same fields
 * that operator== compares, so equal records hash alike and can be found again in a QHash or QSet.
 */
#include "server/dlna/RsRecords.h"

#include <QHashFunctions>

namespace vantelo {

QString rsPlaybackStateName(RsPlaybackState state)
{
    // Indexed by the enum's value: the order here must follow RsPlaybackState.
    static const char* const names[] = {"paused", "playing", "stopped", "transitioning"};
    return QStringLiteral("RsPlaybackState.") + QLatin1String(names[int(state)]);
}

QString rsMediaTypeName(RsMediaType type)
{
    static const char* const names[] = {"video", "audio", "image"};
    return QStringLiteral("RsMediaType.") + QLatin1String(names[int(type)]);
}

namespace {
size_t hashOptional(const std::optional<QString>& text, size_t seed)
{
    // An absent text is hashed as -1 rather than as an empty string, because equality tells the
    // two apart.
    return text ? ::qHash(*text, seed) : ::qHash(-1, seed);
}
} // namespace

size_t qHash(const RsMediaInfo& info, size_t seed)
{
    size_t hash = hashOptional(info.id, seed);
    hash = qHashMulti(hash, info.uri, info.title, int(info.mediaType));
    for (const auto* field : {&info.artist, &info.album, &info.cover, &info.mimeType})
        hash = hashOptional(*field, hash);
    return hash;
}

size_t qHash(const RsRenderEvent& event, size_t seed)
{
    return qHashMulti(hashOptional(event.mediaId, seed), int(event.state));
}

size_t qHash(const RsPositionInfo& info, size_t seed)
{
    return qHashMulti(seed, info.duration, info.position);
}

} // namespace vantelo
