#include "core/platform/ExternalLinks.h"

#include "core/logging/Log.h"

#include <QDesktopServices>

namespace vantelo {

namespace {

class DesktopLinkOpener final : public LinkOpener {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

LinkOpener* g_override = nullptr;

QString unescapedLink(QString link)
{
    return link.replace(QStringLiteral("%3A"), QStringLiteral(":")).replace(QStringLiteral("%23"), QStringLiteral("#"));
}

void openWebAddress(const QUrl& url)
{
    if (!isWebAddress(url))
        logError(QStringLiteral("链接跳转失败：") + QStringLiteral("not a web address"));
    else if (!LinkOpener::instance().open(url))
        logError(QStringLiteral("链接跳转失败：") + QStringLiteral("no application opened the link"));
}

} // namespace

LinkOpener& LinkOpener::instance()
{
    if (g_override)
        return *g_override;
    static DesktopLinkOpener desktop;
    return desktop;
}

void LinkOpener::setInstance(LinkOpener* opener) { g_override = opener; }

std::optional<QUrl> webLinkOf(const QString& link)
{
    const QUrl url(unescapedLink(link));
    return isWebAddress(url) ? std::optional<QUrl>(url) : std::nullopt;
}

void openExternalLink(const QString& link)
{
    const QString unescaped = unescapedLink(link);
    logInfo(QStringLiteral("跳转链接：") + unescaped);
    openWebAddress(QUrl(unescaped));
}

void openExternalAddress(const QUrl& url)
{
    logInfo(QStringLiteral("跳转链接：") + url.toString(QUrl::FullyEncoded));
    openWebAddress(url);
}

} // namespace vantelo
