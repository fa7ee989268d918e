#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The URL viewer page: the size of its QR card and the copy action of its
// address chip.
class UrlViewerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString qrSource READ qrSource NOTIFY urlChanged)
public:
    QString url() const { return m_url; }
    void setUrl(const QString& url);
    QString title() const;
    QString qrSource() const;

    // The card's side in a body of width × height: 0.7 of the shorter side, at least 200.
    Q_INVOKABLE static double qrCardSide(double width, double height);
    // Puts the address on the clipboard and confirms with a toast.
    Q_INVOKABLE void copyUrl() const;

signals:
    void urlChanged();

private:
    QString m_url;
};

} // namespace vantelo
