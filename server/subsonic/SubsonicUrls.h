#pragma once

#include "core/settings/AudioFormat.h"
#include "core/settings/AudioQuality.h"
#include "model/server/CoverType.h"
#include "server/http/QueryItems.h"

#include <optional>

namespace vantelo {

// The parameters of "rest/stream" before the authentication query, in order:
// "id", "format" ("raw" for the original file, else the format's name; the
// original quality always streams the original file), "maxBitRate" by quality
// (original "0", high "320", higher "256", standard and unknown "192", low
// "128") and "estimateContentLength" "true" unless left out (a download wants
// the exact length, not the server's guess).
QueryItems subsonicStreamParameters(const QString& songId, AudioFormat format, AudioQuality quality,
                                    bool estimateContentLength = true);

// The cover id of an item: for albums and artists the cover id the server
// sent (`coverId`), else "ar-" + id and "al-" + id unless the id already
// carries that prefix; songs and playlists their own id.
QString subsonicCoverArtId(const QString& itemId, CoverType type,
                           const std::optional<QString>& coverId = std::nullopt);

} // namespace vantelo
