/*
 * Holds one address and derives the QR image source from it; a different address emits urlChanged,
 * which refreshes both properties.
 */
#include "ui/widgets/UrlViewerModel.h"

#include "core/platform/Clipboard.h"
#include "core/text/Message.h"
#include "ui/router/AppRouteTable.h"
#include "ui/widgets/QrCodeImageProvider.h"

#include <QUrl>
#include <algorithm>

namespace vantelo {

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

// A 400 by 300 body gives 0.7 * 300 = 210; a 250 by 600 one gives 175, raised to 200.
double UrlViewerModel::qrCardSide(double width, double height) { return std::max(200.0, 0.7 * std::min(width, height)); }

void UrlViewerModel::copyUrl() const { copyToClipboard(m_url); }

} // namespace vantelo
