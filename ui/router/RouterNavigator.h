#pragma once

#include "library/hotkeys/AppNavigator.h"
#include "ui/router/AppRouter.h"

#include <QPointer>

namespace vantelo {

// The library operations' navigation carried out by the app's router. A
// router gone meanwhile makes every call a no-op.
class RouterNavigator : public AppNavigator {
public:
    explicit RouterNavigator(AppRouter* router) : m_router(router) {}

    QString currentLocation() const override;
    bool canPop() const override;
    void pop() override;
    void go(const QString& location) override;
    void push(const QString& location, const QVariantMap& arguments = {}) override;
    // The router changes pages at once: nothing is pending.
    QCoro::Task<> settled() override;

private:
    QPointer<AppRouter> m_router;
};

} // namespace vantelo
