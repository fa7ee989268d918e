#pragma once

#include "ui/router/AppRouter.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// What the song tool pages share: the services, the router and the route's
// query parameters they are given from QML, and the rule that a page kept
// for its route and shown again for another artist or group starts afresh.
//
// A subclass reads once `start()` finds what it needs, and drops what it read
// in `restart()`.
class ToolPageModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(vantelo::SongsPageServices* services READ services WRITE setServices NOTIFY inputsChanged)
    Q_PROPERTY(vantelo::AppRouter* router READ router WRITE setRouter NOTIFY inputsChanged)
    Q_PROPERTY(QVariantMap query READ query WRITE setQuery NOTIFY inputsChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
public:
    using QAbstractListModel::QAbstractListModel;

    SongsPageServices* services() const { return m_services; }
    void setServices(SongsPageServices* services);
    AppRouter* router() const { return m_router; }
    void setRouter(AppRouter* router);
    QVariantMap query() const { return m_query; }
    void setQuery(const QVariantMap& query);

    virtual bool loaded() const = 0;
    int count() const { return rowCount(); }

signals:
    void inputsChanged();
    void changed();

protected:
    // Reads the page once the services and the query are known; does
    // nothing once it has.
    virtual void start() = 0;
    // The query changed: forgets what the earlier one read (with a model
    // reset), so that `start()` reads again.
    virtual void restart() = 0;

    QPointer<SongsPageServices> m_services;
    QPointer<AppRouter> m_router;
    QVariantMap m_query;
};

} // namespace vantelo
