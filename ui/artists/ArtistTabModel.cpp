#include "ui/artists/ArtistTabModel.h"

#include "ui/router/AppRouter.h"
#include "ui/widgets/songlist/SongsPageServices.h"

namespace vantelo {

QObject* ArtistTabModel::servicesObject() const { return m_services; }

void ArtistTabModel::setServicesObject(QObject* services)
{
    m_services = qobject_cast<SongsPageServices*>(services);
    emit inputsChanged();
    inputsSet();
}

QObject* ArtistTabModel::routerObject() const { return m_router; }

void ArtistTabModel::setRouterObject(QObject* router)
{
    m_router = qobject_cast<AppRouter*>(router);
    emit inputsChanged();
}

void ArtistTabModel::setArtistId(const QString& id)
{
    if (id == m_artistId)
        return;
    m_artistId = id;
    emit inputsChanged();
    inputsSet();
}

} // namespace vantelo
