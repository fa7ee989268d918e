/*
 * Creates a genre together with the sort key of its name.
 */
#include "model/records/Genre.h"

#include "model/records/SortKeys.h"

namespace vantelo {

Genre newGenre(QString id, QString name, QString sectionId, QString serverType, qint64 songCount, qint64 albumCount)
{
    Genre genre{std::move(id), std::move(name), std::move(sectionId), std::move(serverType), songCount, albumCount, {}};
    // Reads genre.name, because the parameter was moved from above.
    genre.sortKey = sortKey(genre.name);
    return genre;
}

} // namespace vantelo
