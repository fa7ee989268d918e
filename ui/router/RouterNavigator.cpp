#include "ui/router/RouterNavigator.h"

#include "ui/router/AppRouter.h"

namespace vantelo {

QString RouterNavigator::currentLocation() const { return m_router.currentLocation(); }

bool RouterNavigator::canPop() const { return m_router.canPop(); }

void RouterNavigator::pop() { m_router.pop(); }

void RouterNavigator::go(const QString& location) { m_router.go(location); }

void RouterNavigator::push(const QString& location, const QVariantMap& arguments)
{
    m_router.push(location, arguments.isEmpty() ? QVariant() : QVariant(arguments));
}

QCoro::Task<> RouterNavigator::settled() { co_return; }

} // namespace vantelo
