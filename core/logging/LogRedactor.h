#pragma once

#include <QString>
#include <QStringList>

namespace vantelo {

// Removes credentials from text before it reaches a log line: secret URL query
// values (Subsonic "t", "s", "p"; "api_key", "X-Plex-Token", "_sid", tokens,
// passwords), Authorization/Cookie/token header values, the user info of an
// address ("https://user:pw@host"), the key of a stream route
// ("http://127.0.0.1:port/id/<key>") and secret JSON fields.
// Every value is replaced by "***"; names stay so the line remains readable.
QString redactCredentials(const QString& text);

} // namespace vantelo
