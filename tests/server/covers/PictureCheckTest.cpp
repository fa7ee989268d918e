/*
 * Holds the picture check to its verdicts on complete, truncated, padded, empty and unrecognised
 * bytes. A table pairs bytes with the expected answer, and a failure prints the name of its row.
 * The second test guards fakePicture, which supplies the PNG, JPEG and BMP samples, since a bad
 * sample would make the table meaningless.
 */
#include "server/covers/PictureCheck.h"

#include "FakePicture.h"

#include <QImage>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

TEST(PictureCheckTest, WholePicturesPassAndCutOnesDoNot)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool whole;
    };
    const QByteArray png = fakePicture("png", QStringLiteral("a"));
    const QByteArray jpeg = fakePicture("jpg", QStringLiteral("a"));
    const QByteArray bmp = fakePicture("bmp", QStringLiteral("a"));
    // Written out by hand with an explicit length, because the bytes contain zeros, at which a
    // plain C string would end.
    const QByteArray gif = QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02L\x01\x00;", 29);
    // The RIFF size 0x1a counts the 26 bytes after the first 8, and 26 + 8 = 34 matches the array;
    // dropping one byte breaks that sum.
    QByteArray webp("RIFF\x1a\x00\x00\x00WEBPVP8L\x0d\x00\x00\x00/\x00\x00\x00\x10\x07\x10\x11\x11\x88\x88\xfe\x07\x00", 34);
    const Case cases[] = {
        {"a PNG", png, true},
        {"a PNG cut inside its IEND chunk", png.first(png.size() - 2), false},
        {"a PNG cut before IEND", png.first(png.size() / 2), false},
        {"a JPEG", jpeg, true},
        {"a JPEG with padding after its end", jpeg + QByteArray("\0\0\r\n", 4), true},
        {"a JPEG cut off", jpeg.first(jpeg.size() - 1), false},
        {"a GIF", gif, true},
        {"a GIF cut off", gif.first(gif.size() - 1), false},
        {"a WebP", webp, true},
        {"a WebP cut off", webp.first(webp.size() - 1), false},
        {"a BMP", bmp, true},
        {"a BMP cut off", bmp.first(bmp.size() - 1), false},
        {"no bytes", QByteArray(), false},
        {"a format not known", QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureCheck::isWholePicture(c.bytes), c.whole) << c.name;
    // Unrecognised text gets a null name, while the SVG row above still counts as whole.
    EXPECT_STREQ(PictureCheck::formatOf(jpeg), "jpeg");
    EXPECT_EQ(PictureCheck::formatOf("plain text"), nullptr);
}

TEST(PictureCheckTest, FakePicturesAreRealPicturesThatDifferByLabel)
{
    for (const char* format : {"png", "jpg", "bmp"}) {
        const QByteArray a = fakePicture(format, QStringLiteral("cover a"));
        EXPECT_FALSE(QImage::fromData(a).isNull()) << format;
        EXPECT_TRUE(PictureCheck::isWholePicture(a)) << format;
        EXPECT_NE(a, fakePicture(format, QStringLiteral("cover b"))) << format;
    }
}

} // namespace
} // namespace vantelo::test
