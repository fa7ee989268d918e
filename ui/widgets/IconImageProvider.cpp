/*
 * Draws bundled SVG icons for image requests: the id is split into a name and a colour, the name
 * is checked before it becomes a resource path, and the rendered shape is recoloured. A separate
 * table maps font code points to icon names.
 */
#include "ui/widgets/IconImageProvider.h"

#include <QColor>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <array>
#include <utility>

namespace vantelo {

namespace {

QString iconPath(const QString& name) { return QStringLiteral(":/Vantelo/resources/icons/%1.svg").arg(name); }

bool isIconName(const QString& name)
{
    // Names only: no path may reach outside the icon folder.
    return !name.isEmpty()
           && std::all_of(name.begin(), name.end(), [](QChar c) { return c.isLower() || c.isDigit() || c == u'_'; });
}

constexpr std::array<std::pair<char32_t, const char*>, 7> kCodePoints{{
    {0xE159, "check_circle"},
    {0xE15F, "chevron_right"},
    {0xE237, "error"},
    {0xE33C, "info"},
    {0xE6CB, "warning"},
    {0xF634, "radio_button_unchecked"},
    {0xF66C, "content_copy"},
}};

} // namespace

IconImageProvider::IconImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

bool IconImageProvider::hasIcon(const QString& name) { return isIconName(name) && QFile::exists(iconPath(name)); }

QImage IconImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const QString name = id.section(u'/', 0, 0);
    const QString colorText = id.section(u'/', 1, 1);
    // With '#' in front, eight digits are read alpha first, so "80FF0000" is a half-transparent
    // red. Missing or unreadable colour text ends up as black.
    const QColor color = colorText.isEmpty() ? QColor(Qt::black) : QColor(u'#' + colorText);
    const QSize target = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(24, 24);
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (hasIcon(name)) {
        QSvgRenderer renderer(iconPath(name));
        QPainter painter(&image);
        renderer.render(&painter);
        // SourceIn keeps the alpha already drawn and replaces only the colour, so this must follow
        // render(); in the default mode the fill would cover the whole square.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color.isValid() ? color : QColor(Qt::black));
    }
    if (size)
        *size = target;
    return image;
}

QString iconNameForCodePoint(char32_t codePoint)
{
    for (const auto& [point, name] : kCodePoints)
        if (point == codePoint)
            return QString::fromLatin1(name);
    return {};
}

} // namespace vantelo
