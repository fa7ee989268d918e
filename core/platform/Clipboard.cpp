#include "core/platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vantelo {

QString QtClipboard::text() const { return QGuiApplication::clipboard()->text(); }

void QtClipboard::setText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

} // namespace vantelo
