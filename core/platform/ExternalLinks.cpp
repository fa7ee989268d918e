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

// "%23" in the query is data (a "#" in a file name), not the start of a
// fragment: only the part before the query has it undone.
QString unescapedLink(QString link)
{
    link.replace(QStringLiteral("%3A"), QStringLiteral(":"));
    const qsizetype query = link.indexOf(QLatin1Char('?'));
    QString head = query < 0 ? link : link.left(query);
    head.replace(QStringLiteral("%23"), QStringLiteral("#"));
    return query < 0 ? head : head + link.mid(query);
}

// A web page or a mail to write; nothing a link could run or read locally.
bool isOpenableLink(const QUrl& url)
{
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0)
        return url.isValid() && url.path().contains(QLatin1Char('@'));
    return isWebAddress(url);
}

void openWebAddress(const QUrl& url)
{
    if (!isOpenableLink(url))
        logError(QStringLiteral("链接跳转失败：") + QStringLiteral("not a web or mail address"));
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
