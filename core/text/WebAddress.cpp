/*
 * Tests a parsed URL for validity, host and scheme; text is first parsed in strict mode, so
 * malformed addresses are refused.
 */
#include "core/text/WebAddress.h"

namespace vantelo {

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool isWebAddress(const QString& text) { return isWebAddress(QUrl(text, QUrl::StrictMode)); }

} // namespace vantelo
