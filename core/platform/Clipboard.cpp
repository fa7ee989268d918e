/*
 * Routes copying through one replaceable clipboard, looked up afresh on each copy.
 */
#include "core/platform/Clipboard.h"

#include "core/text/CommonMessages.h"
#include "core/text/Toasts.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vantelo {

namespace {
// Not owned: the installer keeps the object alive until it is replaced or reset with nullptr.
Clipboard* g_override = nullptr;
} // namespace

Clipboard& Clipboard::instance()
{
    if (g_override)
        return *g_override;
    // Constructed on the first call that finds no override.
    static QtClipboard system;
    return system;
}

void Clipboard::setInstance(Clipboard* clipboard) { g_override = clipboard; }

QString QtClipboard::text() const { return QGuiApplication::clipboard()->text(); }

void QtClipboard::setText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

void copyToClipboard(const QString& text)
{
    Clipboard::instance().setText(text);
    showSuccessToast(msg::copySuccess.text());
}

} // namespace vantelo
