#pragma once

#include <QString>

namespace vantelo {

// A genre's name as the genre pages show it: "Unknown Genre" (in every
// language) for a genre without one.
QString genreTitle(const QString& name);

} // namespace vantelo
