/*
 * Loads the latest log into m_text and offers it to the page as plain and as rich text. Both forms
 * derive from that one string, so a single textChanged() refreshes them together with the empty
 * flag.
 */
#include "ui/settings/LogViewerModel.h"

#include "core/logging/Log.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"

namespace vantelo {

namespace {
const Message kLatestLogTitle{"latestLog", "最新日志", "最新日誌", "Último registro", "Latest Log"};
const Message kNoLogFile{"noLogFile", "没有日志文件", "沒有日誌文件", "Sin archivos de registro", "No log file"};
} // namespace

LogViewerModel::LogViewerModel(QObject* parent) : QObject(parent) {}

QString LogViewerModel::title() const { return kLatestLogTitle.text(); }

QString LogViewerModel::richText() const
{
    // Escaping keeps log content from being read as markup: "a<b" becomes "a&lt;b".
    return QStringLiteral("<div style=\"line-height:150%; white-space:pre-wrap\">") + m_text.toHtmlEscaped()
           + QStringLiteral("</div>");
}

void LogViewerModel::load()
{
    const std::optional<QString> latest = loadLatestLog();
    // A failed load leaves the text shown before in place.
    if (!latest) {
        showInfoToast(kNoLogFile.text());
        return;
    }
    if (*latest != m_text) {
        m_text = *latest;
        emit textChanged();
    }
}

int LogViewerModel::scrollDeltaForKey(int key) const
{
    switch (key) {
    case Qt::Key_Up: return -kScrollStep;
    case Qt::Key_Down: return kScrollStep;
    default: return 0;
    }
}

} // namespace vantelo
