/*
 * Requests icons by an id made of a name and an ARGB colour, and checks the drawn pixels and the
 * reported size. It also checks that icon font code points lead to names the provider has.
 */
#include "ui/widgets/IconImageProvider.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

int pixelsOf(const QImage& image, QRgb color)
{
    int count = 0;
    // Only fully opaque pixels count, so half-transparent edges are left out; the mask then
    // compares red, green and blue alone.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) == 255 && (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
    return count;
}

} // namespace

TEST(IconImageProvider, DrawsBundledIconsInTheAskedColourAndNothingElse)
{
    IconImageProvider provider;
    QSize size;
    const QImage home = provider.requestImage(QStringLiteral("home/ff2196f3"), &size, QSize(48, 48));
    EXPECT_EQ(size, QSize(48, 48));
    EXPECT_GT(pixelsOf(home, 0xFF2196F3), 100);

    for (const char* id : {"no_such_icon/ff000000", "../icons/home/ff000000", "Home/ff000000", "/ff000000"}) {
        const QImage image = provider.requestImage(QString::fromUtf8(id), &size, QSize(24, 24));
        EXPECT_EQ(pixelsOf(image, 0xFF000000), 0) << id;
        // The requested size is reported even when no icon is drawn.
        EXPECT_EQ(size, QSize(24, 24)) << id;
    }
}

TEST(IconImageProvider, CodePointsOfTheIconFontMapToBundledNames)
{
    for (char32_t point : {char32_t(0xE237), char32_t(0xF66C)}) {
        const QString name = iconNameForCodePoint(point);
        EXPECT_TRUE(IconImageProvider::hasIcon(name)) << name.toStdString();
    }
    EXPECT_EQ(iconNameForCodePoint(0x1), QString());
}
