/*
 * Carries a song's description through a route as a map. toMap and fromMap must use the same six
 * keys, as a key missing from the map makes the read throw.
 */
#include "server/core/routes/LyricsSearchTarget.h"

namespace vantelo {

Json LyricsSearchTarget::toMap() const
{
    return Json{{"id", jsonOf(id)},         {"itemId", jsonOf(itemId)}, {"title", jsonOf(title)},
                {"artist", jsonOf(artist)}, {"album", jsonOf(album)},   {"path", jsonOf(path)}};
}

LyricsSearchTarget LyricsSearchTarget::fromMap(const Json& map)
{
    const JsonFields fields(map);
    // The braces fill the fields by position, so this order must follow the declaration.
    return LyricsSearchTarget{fields.requiredText("id"),     fields.requiredText("itemId"),
                              fields.requiredText("title"),  fields.requiredText("artist"),
                              fields.requiredText("album"),  fields.requiredText("path")};
}

LyricsSearchTarget lyricsSearchTargetFromExtra(const std::optional<Json>& extra)
{
    return extra ? LyricsSearchTarget::fromMap(*extra) : LyricsSearchTarget{};
}

} // namespace vantelo
