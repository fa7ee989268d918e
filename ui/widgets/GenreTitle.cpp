/*
 * Keeps a genre's name as it is and replaces only an empty one; a name of spaces still counts as a
 * name.
 */
#include "ui/widgets/GenreTitle.h"

#include "core/text/Message.h"

namespace vantelo {

namespace {

const Message kUnknownGenre{"genreUnknownTitle", "Unknown Genre", "Unknown Genre", "Unknown Genre", "Unknown Genre"};

} // namespace

QString genreTitle(const QString& name) { return name.isEmpty() ? kUnknownGenre.text() : name; }

} // namespace vantelo
