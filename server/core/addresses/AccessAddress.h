#pragma once

#include "model/server/MusicServerType.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace vantelo {

// True when `text` begins with "http://" or "https://" in any letter case.
// A host that merely starts with the letters ("httpd.lan") has no scheme.
bool hasHttpScheme(const QString& text);

// The stored form of a typed address: "http://" in front when it has no
// http(s) scheme, a closing "/" appended. Nothing else is checked. Logs
// "组装访问地址：" with the result.
QString accessAddressFromInput(const QString& text);

// Candidate addresses for what the user typed on the login form: with a
// scheme the address itself, otherwise both the plain and the secure form;
// each without an explicit port is followed by the same host on the kind's
// default port of that scheme (when that differs from 80 / 443). Plain
// candidates come first. Anything that is not http(s) gives nothing.
QList<QUrl> normalizeServerAddress(const QString& input, MusicServerType kind);

} // namespace vantelo
