/*
 * Serves cover pictures to QML by packing shape and path into an image address and unpacking them
 * when the picture is requested. coverImageSource writes the address; requestImageResponse parses
 * it and queues a response on the global thread pool, which decodes the file and then signals
 * finished. shapeText and shapeFrom must stay mirror images, since the address is all that links
 * the two sides.
 */
#include "ui/widgets/covers/CoverImageProvider.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QRunnable>
#include <QThreadPool>
#include <QUrl>

namespace vantelo {

namespace {

// A ratio of 0.125 cropped at the centre becomes "0.125-crop-center". Three decimals are kept, so
// ratios that differ by less can share an address.
QString shapeText(const CoverPictureShape& shape)
{
    return QStringLiteral("%1-%2-%3")
        .arg(shape.radiusRatio, 0, 'f', 3)
        .arg(shape.crop ? QStringLiteral("crop") : QStringLiteral("fit"))
        .arg(shape.alignTop ? QStringLiteral("top") : QStringLiteral("center"));
}

// Text without exactly three parts gives the default shape, fitted with square corners. The ratio
// is held between 0 and 0.5, where 0.5 turns a square into a circle.
CoverPictureShape shapeFrom(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    CoverPictureShape shape;
    if (parts.size() != 3)
        return shape;
    shape.radiusRatio = qBound(0.0, parts[0].toDouble(), 0.5);
    shape.crop = parts[1] == QStringLiteral("crop");
    shape.alignTop = parts[2] == QStringLiteral("top");
    return shape;
}

class CoverImageResponse : public QQuickImageResponse, public QRunnable {
public:
    CoverImageResponse(QString path, QSize size, CoverPictureShape shape)
        : m_path(std::move(path)), m_size(size), m_shape(shape)
    {
        // The QML engine deletes the response once it is done with it; if the pool deleted it
        // after run as well, it would be freed twice.
        setAutoDelete(false);
    }
    QQuickTextureFactory* textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    void run() override
    {
        // The picture is stored before finished is emitted, because the engine asks for the
        // texture after that signal.
        m_image = decodeCoverPicture(m_path, m_size, m_shape);
        emit finished();
    }

private:
    QString m_path;
    QSize m_size;
    CoverPictureShape m_shape;
    QImage m_image;
};

} // namespace

QQuickImageResponse* CoverImageProvider::requestImageResponse(const QString& id, const QSize& requestedSize)
{
    // The shape text holds no slash, so the first one ends it and everything after it is the path.
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    const QString path = QUrl::fromPercentEncoding(id.mid(slash + 1).toUtf8());
    auto* response = new CoverImageResponse(path, requestedSize, shapeFrom(id.left(slash)));
    QThreadPool::globalInstance()->start(response);
    return response;
}

QString coverImageSource(const QString& path, const CoverPictureShape& shape)
{
    return QStringLiteral("image://cover/") + shapeText(shape) + QLatin1Char('/')
           + QString::fromUtf8(QUrl::toPercentEncoding(path));
}

QString shapedPictureSource(const QString& url, double radiusRatio)
{
    if (url.isEmpty())
        return {};
    const QUrl address(url);
    QString path = url;
    // QImageReader opens a resource by its ":/" path and not by a qrc address, so "qrc:/a.png"
    // becomes ":/a.png".
    if (address.scheme() == QLatin1String("qrc"))
        path = QLatin1Char(':') + address.path();
    else if (address.isLocalFile())
        path = address.toLocalFile();
    return coverImageSource(path, CoverPictureShape{radiusRatio, true, false});
}

QImage decodeCoverPicture(const QString& path, QSize size, const CoverPictureShape& shape)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (!full.isValid() || full.isEmpty())
        return {};
    const QSize box = size.isValid() && !size.isEmpty() ? size : full;
    // A 1000 by 600 file in a 200 by 200 box scales to 333 by 200 when cropped and to 200 by 120
    // when fitted. The size is set before read, so the picture comes out small already.
    const QSize scaled = full.scaled(box, shape.crop ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    reader.setScaledSize(scaled);
    QImage picture = reader.read();
    if (picture.isNull())
        return {};
    if (shape.crop) {
        // Cuts the overhang evenly: 333 wide for a 200 box starts at x = 66.
        const int x = (picture.width() - box.width()) / 2;
        const int y = shape.alignTop ? 0 : (picture.height() - box.height()) / 2;
        picture = picture.copy(QRect(QPoint(x, y), box));
    }
    if (shape.radiusRatio <= 0)
        return picture;
    // The picture is painted as a brush into a rounded rectangle, so the corners keep the
    // transparent fill and get smooth edges. This needs a format with alpha.
    QImage rounded(picture.size(), QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(picture));
    const double radius = shape.radiusRatio * picture.width();
    painter.drawRoundedRect(QRectF(rounded.rect()), radius, radius);
    painter.end();
    return rounded;
}

} // namespace vantelo
