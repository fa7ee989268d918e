/*
 * Turns a SortType into the text of an SQL ordering clause, using the enumerator's value as the
 * index into a fixed table.
 */
#include "core/settings/SortType.h"

namespace vantelo {

QString songOrderClause(SortType type)
{
    // The entries must stay in enumerator order: trackAsc has value 20 and so picks the clause
    // that starts with disc_number.
    static const std::array<const char*, 22> clauses{
        "create_time ASC",
        "create_time DESC",
        "title_alpha ASC",
        "title_alpha DESC",
        "artist_alpha, album_alpha ASC",
        "artist_alpha DESC, album_alpha DESC",
        "random()",
        "album_alpha ASC",
        "album_alpha DESC",
        "starred ASC",
        "starred DESC",
        "year ASC",
        "year DESC",
        "last_play_time ASC",
        "last_play_time DESC",
        "play_count ASC",
        "play_count DESC",
        "rating DESC",
        "_id ASC",
        "_id DESC",
        "disc_number, track, album_alpha ASC",
        "disc_number DESC, track DESC, album_alpha DESC",
    };
    // at() checks the index, so a value outside 0..21 throws std::out_of_range instead of reading
    // past the table.
    return QString::fromLatin1(clauses.at(std::size_t(type)));
}

} // namespace vantelo
