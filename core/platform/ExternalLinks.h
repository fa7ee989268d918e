#pragma once

#include "core/text/WebAddress.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace vantelo {

// Hands a web link to the system's external application (the browser or the
// mail program). One per process, like the clock: tests install their own so
// no browser starts.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // False when no application takes the link.
    virtual bool open(const QUrl& url) = 0;

    // The process-wide opener.
    static LinkOpener& instance();
    // Installs `opener` (not owned); nullptr restores the system's.
    static void setInstance(LinkOpener* opener);
};

// The address of a link to open: every "%3A" becomes ":" and every "%23"
// before the query "#" (one in the query stays data). None unless it is a web
// address (`isWebAddress`).
std::optional<QUrl> webLinkOf(const QString& link);

// The one way the application opens a web link outside itself: the link
// (escapes undone as in `webLinkOf`) is logged ("跳转链接：") and handed to
// the opener. Only http, https and mailto links leave; any other, like one no
// application takes, is only logged ("链接跳转失败：").
void openExternalLink(const QString& link);
// The same for an address the application built itself, whose query may
// carry "%23" and "%3A" as data: handed on as it is.
void openExternalAddress(const QUrl& url);

} // namespace vantelo
