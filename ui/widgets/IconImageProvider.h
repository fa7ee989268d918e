#pragma once

#include <QQuickImageProvider>

namespace vantelo {

// The bundled Material Symbols icons, drawn at the asked size in one colour:
// "image://icon/<name>/<AARRGGBB>". An unknown name draws nothing (an empty
// image), never a broken-image mark.
class IconImageProvider : public QQuickImageProvider {
public:
    IconImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    static bool hasIcon(const QString& name);
};

// The name of the icon that a code point of the "MaterialIcons" font stands
// for where the screens name icons by code point; empty when not bundled.
QString iconNameForCodePoint(char32_t codePoint);

} // namespace vantelo
