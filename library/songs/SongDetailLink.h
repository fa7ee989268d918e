#pragma once

#include "core/settings/CustomApiConfig.h"
#include "model/records/Song.h"

#include <QString>

namespace vantelo {

// The user's own web page about a song's file ("songDetailUrl" of the custom
// interfaces). Offered only with an address configured and a song that has a path.
bool songDetailLinkOffered(const CustomApiConfig& config, const Song& song);

// The page's address: "songDetailUrl" with its query kept and "target" =
// "detail" and "path" = the song's path set (replacing parameters of those
// names). A path rule ("songDetailPathRegex", `splitEscapedList`) replaces the
// first occurrence of its pattern, as plain text, by its replacement.
QString songDetailLink(const CustomApiConfig& config, const Song& song);

} // namespace vantelo
