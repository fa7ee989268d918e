#pragma once

#include "core/bus/AppEventBus.h"
#include "model/events/AppEvents.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The route now on top, as route changes report it: a push makes the pushed
// route current, a pop the route popped back to; replacements and removals
// leave it. Listeners hear of every route change.
class CurrentRouteNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the page shell")
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString location READ location NOTIFY changed)
public:
    explicit CurrentRouteNotifier(AppEventBus& bus, QObject* parent = nullptr);

    QString name() const { return m_route ? m_route->name : QString(); }
    QString location() const { return m_route ? m_route->location : QString(); }
    // None until the first route change.
    const std::optional<RouteSettings>& route() const { return m_route; }

signals:
    void changed();

private:
    std::optional<RouteSettings> m_route;
    BusSubscription m_subscription;
};

} // namespace vantelo
