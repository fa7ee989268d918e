/*
 * Stores the inputs the tabs share and announces them through inputsChanged(); new services or
 * another artist also run the inputsSet() hook.
 */
#include "ui/artists/ArtistTabModel.h"

#include "ui/router/AppRouter.h"
#include "ui/widgets/songlist/SongsPageServices.h"

namespace vantelo {

void ArtistTabModel::setServices(SongsPageServices* services)
{
    m_services = services;
    emit inputsChanged();
    inputsSet();
}

QObject* ArtistTabModel::routerObject() const { return m_router; }

void ArtistTabModel::setRouterObject(QObject* router)
{
    // An object that is not an AppRouter leaves the router null.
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
