#pragma once

#include <QByteArrayView>
#include <QStringList>

namespace vantelo {

// The one list of names whose values are secrets, for everything that shows
// or keeps traffic: the log redactor, the custom-interface exchange page and
// the streaming proxy. All lower-case; compare without case.

// Request and reply header fields that carry credentials or sessions.
const QStringList& secretHeaderNames();
// URL query and form parameters that carry credentials (Subsonic "t", "s",
// "p", API keys, session ids, tokens, passwords, one-time codes).
const QStringList& secretParameterNames();
// JSON fields that carry credentials.
const QStringList& secretFieldNames();
// "name=value" parts inside header values (Emby-style Token="…").
const QStringList& secretValuePartNames();

bool isSecretHeader(QByteArrayView name);

} // namespace vantelo
