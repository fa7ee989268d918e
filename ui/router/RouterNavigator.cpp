/*
 * Forwards navigation calls to the router, checking the pointer anew on each one; the two queries
 * answer an empty text or false once it is gone.
 */
#include "ui/router/RouterNavigator.h"

#include "ui/router/AppRouter.h"

namespace vantelo {

QString RouterNavigator::currentLocation() const { return m_router ? m_router->currentLocation() : QString(); }

bool RouterNavigator::canPop() const { return m_router && m_router->canPop(); }

void RouterNavigator::pop()
{
    if (m_router)
        m_router->pop();
}

void RouterNavigator::go(const QString& location)
{
    if (m_router)
        m_router->go(location);
}

void RouterNavigator::push(const QString& location, const QVariantMap& arguments)
{
    // An empty map is passed on as an invalid QVariant, not as a map without entries.
    if (m_router)
        m_router->push(location, arguments.isEmpty() ? QVariant() : QVariant(arguments));
}

QCoro::Task<> RouterNavigator::settled() { co_return; }

} // namespace vantelo
