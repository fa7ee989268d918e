#pragma once

#include "model/server/CoverType.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace vantelo {

class CoverFileCache;
class MusicServerApi;
class ServerRegistry;

// What a cover widget, the queue restore or the player asks a cover for.
struct CoverRequest {
    std::optional<QString> id;         // the item's id, as the cover-art URL builder takes it
    std::optional<QString> coverArtId;
    std::optional<QString> title;
    std::optional<QString> album;
    std::optional<QString> artist;     // artist names joined with "/"
    std::optional<QString> path;       // the item's file path on the server
    CoverType type = CoverType::song;
    MusicServerApi* server = nullptr;  // none: the registry's current server
};

// The address the cover came from and its cached file; either may be missing.
struct CoverResult {
    std::optional<QString> url;
    std::optional<QString> file;
    bool operator==(const CoverResult&) const = default;
};

// Finds an item's cover on its server and on the user's cover service
// ("custom_api": "coverUrl", "preferServerApi", "requestAlbumCover",
// "requestArtistImage", "authentication"), in the order the user prefers.
// Without a server the result is empty and nothing is asked. `forceRefresh`
// drops the cached file of each address before fetching it. Fetch failures
// reach the caller.
QCoro::Task<CoverResult> resolveCover(CoverFileCache& cache, const ServerRegistry& servers, CoverRequest request,
                                     bool forceRefresh = false);

} // namespace vantelo
