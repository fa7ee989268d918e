#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class ScreenSettings;

// What a page working beside the home page uses of it: the home data holder,
// the router and the settings the home page was handed (the home page's view
// model is the one source), so that page never includes the home screen.
class HomeServicesSource : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QObject::QObject;

    virtual ScreenSettings* settings() const = 0;
    // The home data holder (a HomeDataBloc) and the router (an AppRouter), or null.
    virtual QObject* homeData() const = 0;
    virtual QObject* router() const = 0;

signals:
    // Holder or router replaced.
    void servicesChanged();
};

} // namespace vantelo
