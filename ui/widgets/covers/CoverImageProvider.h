#pragma once

#include <QQuickAsyncImageProvider>

namespace vantelo {

// How a cover picture fills its square: corner radius as a share of the
// picture's width, cropped to fill the square or fitted inside it, and
// where a cropped picture is cut (top or centre).
struct CoverPictureShape {
    double radiusRatio = 0;
    bool crop = false;
    bool alignTop = false;
};

// Cover files for the cover widgets, "image://cover/<shape>/<percent-encoded
// path>": decoded on a worker thread straight at the size the Image asks for
// (a list of covers never decodes full-size pictures on the UI thread), with
// the shape applied there too. A file that cannot be read gives an empty
// picture, so the widget's background shows.
class CoverImageProvider : public QQuickAsyncImageProvider {
public:
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;
};

// The image source of the cover file `path` drawn with `shape`.
QString coverImageSource(const QString& path, const CoverPictureShape& shape);

// The picture at `url` (a file, a resource or a "qrc:" address) cropped to
// its square with `radiusRatio` corners; empty for an empty address.
QString shapedPictureSource(const QString& url, double radiusRatio);

// The picture of `path` at `size` (its own size when invalid) with `shape`;
// null when the file cannot be read.
QImage decodeCoverPicture(const QString& path, QSize size, const CoverPictureShape& shape);

} // namespace vantelo
