/*
 * Writes a picture into a folder as a JPEG and makes blurred JPEG copies of pictures. Both jobs
 * read through QImageReader under the same allocation limit, flatten the result to RGB32 and end
 * in writeJpeg; an empty path reports failure. The blur shrinks the picture first, then
 * gaussianBlurred runs box passes with radii from boxRadii. The functions ending in Now work on
 * the calling thread, while the coroutines run them through QtConcurrent and resume with the path.
 */
#include "ui/settings/BackgroundImageFiles.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QtConcurrent>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vantelo {

namespace {

// The long side a picture is blurred at.
constexpr int kBlurLongSide = 500;

// Box widths whose three passes together approach a Gaussian of `sigma`.
std::array<int, 3> boxRadii(double sigma)
{
    // The width each box would have if all three were equal, as a box of width w adds a variance
    // of (w * w - 1) / 12. A box needs an odd width to have a centre pixel, so the passes mix the
    // odd width at or below this one with the next odd width.
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    // How many passes take the lower width so that the variances add up to about sigma squared.
    // Sigma 10 gives ideal 20.02, lower 19, upper 21 and 1.5 rounded to 2, hence radii 9, 9 and
    // 10. Sigma 0.2 gives three radii of 0, which blur nothing.
    const double m = std::round((12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0));
    std::array<int, 3> radii{};
    for (int i = 0; i < 3; ++i)
        radii[size_t(i)] = ((i < m ? lower : upper) - 1) / 2;
    return radii;
}

// One box pass along rows (`horizontal`) or columns, edges repeated.
void boxPass(const std::vector<float>& from, std::vector<float>& to, int width, int height, int radius, bool horizontal)
{
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const float scale = 1.0f / float(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> size_t {
            const int clamped = std::clamp(i, 0, length - 1);
            return horizontal ? size_t(line * width + clamped) * 4 : size_t(clamped * width + line) * 4;
        };
        for (int channel = 0; channel < 4; ++channel) {
            // A running sum over the window keeps the cost per pixel the same for any radius. With
            // radius 1 the row 10, 20, 30 starts at 10 + 10 + 20 = 40, then becomes 40 + 30 - 10 =
            // 60 for the middle pixel.
            float sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += from[at(i) + size_t(channel)];
            for (int i = 0; i < length; ++i) {
                to[at(i) + size_t(channel)] = sum * scale;
                // Reads a pixel whose output is already written, so `from` and `to` must be
                // different buffers.
                sum += from[at(i + radius + 1) + size_t(channel)] - from[at(i - radius) + size_t(channel)];
            }
        }
    }
}

// QSaveFile replaces `path` only on commit, so each early return leaves a file already there as it
// was.
bool writeJpeg(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "jpg");
    writer.setQuality(90);
    if (!writer.write(image))
        return false;
    return file.commit();
}

} // namespace

// The fraction of the level is cut off: "a.jpg" at 30.7 becomes "a_30.jpg", the same file as at
// 30. The ending is matched by case, so "a.JPG" becomes "a.JPG_30.jpg".
QString blurredVariantPath(const QString& path, double level)
{
    const QString suffix = QStringLiteral("_") + QString::number(qint64(std::trunc(level))) + QStringLiteral(".jpg");
    QString base = path;
    if (base.endsWith(QLatin1String(".jpg")))
        base.chop(4);
    return base + suffix;
}

QImage gaussianBlurred(const QImage& image, double sigma)
{
    if (sigma <= 0 || image.isNull())
        return image;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const int width = source.width();
    const int height = source.height();
    // Floats hold the channels between the six passes, so rounding happens once, when the result
    // is written.
    std::vector<float> a(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
            a[i] = float(qRed(line[x]));
            a[i + 1] = float(qGreen(line[x]));
            a[i + 2] = float(qBlue(line[x]));
            a[i + 3] = float(qAlpha(line[x]));
        }
    }
    std::vector<float> b(a.size());
    // Each round goes from `a` to `b` and back, so the finished picture is in `a` again.
    for (const int radius : boxRadii(sigma)) {
        boxPass(a, b, width, height, radius, true);
        boxPass(b, a, width, height, radius, false);
    }
    QImage result(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
            auto channel = [&](size_t k) { return std::clamp(int(std::lround(a[i + k])), 0, 255); };
            line[x] = qRgba(channel(0), channel(1), channel(2), channel(3));
        }
    }
    return result;
}

QString blurBackgroundImageNow(const QString& path, double level)
{
    QImageReader reader(path);
    reader.setAllocationLimit(kBackgroundAllocationLimitMb);
    reader.setAutoTransform(true);
    // The size before any rotation; a quarter turn swaps the sides but keeps the long one, so the
    // limit still holds. 4000 x 3000 is read as 500 x 375.
    const QSize size = reader.size();
    // Decoded at the blur's size where the format allows (JPEG does, cheaply).
    if (size.isValid() && std::max(size.width(), size.height()) > kBlurLongSide)
        reader.setScaledSize(size.scaled(kBlurLongSide, kBlurLongSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Catches formats that give no size before decoding. Smaller pictures are not enlarged.
    if (std::max(image.width(), image.height()) > kBlurLongSide)
        image = image.scaled(kBlurLongSide, kBlurLongSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Level 50 means sigma 10 on the reduced picture. At level 0 the blur is skipped, but the
    // reduced copy is still written.
    const QImage blurred = gaussianBlurred(image, 0.2 * level).convertToFormat(QImage::Format_RGB32);
    const QString target = blurredVariantPath(path, level);
    return writeJpeg(blurred, target) ? target : QString();
}

// The arguments are taken by value, so they outlive the caller's strings while the coroutine is
// suspended.
QCoro::Task<QString> blurBackgroundImage(QString path, double level)
{
    QFuture<QString> future = QtConcurrent::run(&blurBackgroundImageNow, path, level);
    QString result = co_await future;
    co_return result;
}

QString importBackgroundImageNow(const QString& source, const QString& folder, qint64 milliseconds)
{
    QImageReader reader(source);
    reader.setAllocationLimit(kBackgroundAllocationLimitMb);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // The folder is made only after the picture has decoded, so an unreadable source creates none.
    if (image.isNull() || !QDir().mkpath(folder))
        return {};
    // The name depends on `milliseconds` alone: a second import with the same number and folder
    // replaces the first file.
    const QString target = QDir(folder).filePath(QStringLiteral("temp_%1.jpg").arg(milliseconds));
    return writeJpeg(image.convertToFormat(QImage::Format_RGB32), target) ? target : QString();
}

QCoro::Task<QString> importBackgroundImage(QString source, QString folder, qint64 milliseconds)
{
    QFuture<QString> future = QtConcurrent::run(&importBackgroundImageNow, source, folder, milliseconds);
    QString result = co_await future;
    co_return result;
}

} // namespace vantelo
