/*
 * Keeps one table of what each server kind supports and answers the three public questions from
 * it, so a new kind needs an entry in one place.
 */
#include "server/records/ServerCapabilities.h"

namespace vantelo {

namespace {

struct Capabilities {
    bool markPlayed;
    bool rating;
    double ratingScale;
};

std::optional<Capabilities> capabilitiesOf(std::optional<MusicServerType> server)
{
    if (!server)
        return std::nullopt;
    // Without a default branch the compiler can warn when a new kind has no case; a value that
    // matches none ends at the return below.
    switch (*server) {
    case MusicServerType::subsonic:
    case MusicServerType::navidrome:
        return Capabilities{true, true, 1.0};
    case MusicServerType::jellyfin:
    case MusicServerType::emby:
        // The scale is set although rating is off, so ratingScaleFactor gives 2.0 here too.
        return Capabilities{true, false, 2.0};
    case MusicServerType::audioStation:
        return Capabilities{false, true, 1.0};
    case MusicServerType::plex:
        return Capabilities{true, true, 2.0};
    }
    return std::nullopt;
}

} // namespace

bool serverSupportsMarkPlayed(std::optional<MusicServerType> server)
{
    const auto capabilities = capabilitiesOf(server);
    return capabilities && capabilities->markPlayed;
}

bool serverSupportsRating(std::optional<MusicServerType> server)
{
    const auto capabilities = capabilitiesOf(server);
    return capabilities && capabilities->rating;
}

double ratingScaleFactor(std::optional<MusicServerType> server)
{
    const auto capabilities = capabilitiesOf(server);
    // With 2.0, 4 stars become 8; with no server, 1.0 leaves the stars as they are.
    return capabilities ? capabilities->ratingScale : 1.0;
}

} // namespace vantelo
