#include "ui/widgets/UrlViewerModel.h"

#include "core/platform/Clipboard.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "library/actions/ActionMessages.h"
#include "ui/router/AppRouteTable.h"
#include "ui/widgets/QrCodeImageProvider.h"

#include <QUrl>
#include <algorithm>

namespace vantelo {

void copyTextWithToast(const QString& text)
{
    QtClipboard().setText(text);
    showSuccessToast(msg::copySuccess.text());
}

void UrlViewerModel::setUrl(const QString& url)
{
    if (m_url == url)
        return;
    m_url = url;
    emit urlChanged();
}

QString UrlViewerModel::title() const { return routeNamed(QStringLiteral("urlViewer"))->title->text(); }

QString UrlViewerModel::qrSource() const
{
    return qrImageSource(m_url);
}

double UrlViewerModel::qrCardSide(double width, double height) { return std::max(200.0, 0.7 * std::min(width, height)); }

void UrlViewerModel::copyUrl() const { copyTextWithToast(m_url); }

} // namespace vantelo
