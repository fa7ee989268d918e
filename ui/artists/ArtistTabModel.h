#pragma once

#include "ui/widgets/songlist/SongsPageServices.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class AppRouter;

// What the list tabs of the artist page share: the page's services, the
// router their tiles open pages with, and the artist they are about.
class ArtistTabModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(vantelo::SongsPageServices* services READ services WRITE setServices NOTIFY inputsChanged)
    Q_PROPERTY(QObject* router READ routerObject WRITE setRouterObject NOTIFY inputsChanged)
    Q_PROPERTY(QString artistId READ artistId WRITE setArtistId NOTIFY inputsChanged)
public:
    using QAbstractListModel::QAbstractListModel;

    void setServices(SongsPageServices* services);
    QObject* routerObject() const;
    void setRouterObject(QObject* router);
    QString artistId() const { return m_artistId; }
    void setArtistId(const QString& id);

signals:
    void inputsChanged();

protected:
    SongsPageServices* services() const { return m_services; }
    AppRouter* router() const { return m_router; }
    // After a change of the services or the artist.
    virtual void inputsSet() {}

private:
    QPointer<SongsPageServices> m_services;
    QPointer<AppRouter> m_router;
    QString m_artistId;
};

} // namespace vantelo
