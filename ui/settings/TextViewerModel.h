#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Behind TextViewerPage: a title and a long text from the route's "title"
// and "text" parameters (each empty when missing), and the page's keys: the
// release of Arrow Up or Arrow Down scrolls by 100 pixels; presses, repeats
// and other keys go on to the rest of the application.
class TextViewerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The router's page map: "queryParameters".
    Q_PROPERTY(QVariantMap route READ route WRITE setRoute NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
public:
    static constexpr int kScrollStep = 100;

    explicit TextViewerModel(QObject* parent = nullptr) : QObject(parent) {}

    QVariantMap route() const { return m_route; }
    void setRoute(const QVariantMap& route);
    QString title() const;
    QString text() const;

    // The scroll change for a key release, 0 for keys the page leaves alone.
    Q_INVOKABLE static int scrollDeltaForRelease(int key, bool autoRepeat);

signals:
    void changed();

private:
    QString parameter(const char* name) const;

    QVariantMap m_route;
};

} // namespace vantelo
