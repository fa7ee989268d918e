#include "ui/widgets/HelpPages.h"

namespace vantelo {

QUrl helpPageAddress(const QString& page)
{
    if (page == QLatin1String("guide"))
        return QUrl(QStringLiteral("https://docs.vantelo.app/docs/category/guide"));
    if (page == QLatin1String("faq"))
        return QUrl(QStringLiteral("https://docs.vantelo.app/docs/problems"));
    if (page == QLatin1String("website"))
        return QUrl(QStringLiteral("https://vantelo.app"));
    if (page == QLatin1String("feedback"))
        return QUrl(QStringLiteral("https://github.com/kestrelo/vantelo"));
    if (page == QLatin1String("issues"))
        return QUrl(QStringLiteral("https://github.com/kestrelo/vantelo/issues"));
    return {};
}

QString feedbackMailAddress() { return QStringLiteral("feedback@vantelo.app"); }

} // namespace vantelo
