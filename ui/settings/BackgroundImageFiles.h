#pragma once

#include <QCoroTask>
#include <QImage>
#include <QString>

namespace vantelo {

// The largest picture an import decodes, in megabytes of pixels.
inline constexpr int kBackgroundAllocationLimitMb = 256;

// The blurred variant of a background picture: its path with ".jpg" replaced
// by "_" + the whole level + ".jpg" (appended when the name has no ".jpg").
QString blurredVariantPath(const QString& path, double level);

// `image` blurred with a Gaussian of standard deviation `sigma` pixels
// (three box passes a direction); unchanged for sigma 0.
QImage gaussianBlurred(const QImage& image, double sigma);

// Reads the picture at `path` scaled so its long side is at most 500 pixels,
// blurs it with the strength 0.2 x level and writes it as a JPEG to its
// blurred variant; the variant's path, empty when the picture cannot be read
// or the file written. Blocks: for a worker thread.
QString blurBackgroundImageNow(const QString& path, double level);
// The same on a worker thread.
QCoro::Task<QString> blurBackgroundImage(QString path, double level);

// Decodes the picture at `source` (refusing one over the allocation limit)
// and writes it as a JPEG "temp_<milliseconds>.jpg" into `folder`; the new
// file's path, empty when `source` is no picture or too large. Blocks.
QString importBackgroundImageNow(const QString& source, const QString& folder, qint64 milliseconds);
QCoro::Task<QString> importBackgroundImage(QString source, QString folder, qint64 milliseconds);

} // namespace vantelo
