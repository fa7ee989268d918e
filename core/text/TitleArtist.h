#pragma once

#include <QString>

namespace vantelo {

// "a - b" when neither is blank, otherwise a followed directly by b.
QString joinTitleAndArtist(const QString& a, const QString& b);

} // namespace vantelo
