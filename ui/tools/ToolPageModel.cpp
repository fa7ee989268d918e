/*
 * Stores the inputs QML sets and tells the subclass when to read. Services and query may come in
 * either order, so both setters call start(), which waits until it has what it needs.
 */
#include "ui/tools/ToolPageModel.h"

namespace vantelo {

void ToolPageModel::setServices(SongsPageServices* services)
{
    if (services == m_services)
        return;
    m_services = services;
    emit inputsChanged();
    start();
}

void ToolPageModel::setRouter(AppRouter* router)
{
    if (router == m_router)
        return;
    m_router = router;
    emit inputsChanged();
}

void ToolPageModel::setQuery(const QVariantMap& query)
{
    if (query == m_query)
        return;
    m_query = query;
    // The old rows go before listeners hear of the new query, and reading starts only after that.
    restart();
    emit inputsChanged();
    start();
}

} // namespace vantelo
