#pragma once

#include <QString>
#include <QUrl>

namespace vantelo {

// Whether the address is http or https with a host: the only kind a server
// or a setting hands out that the app opens or plays (no "file:", script or
// other scheme a server could slip into a link or a stream).
bool isWebAddress(const QUrl& url);
bool isWebAddress(const QString& text);

} // namespace vantelo
