#pragma once

#include "library/hotkeys/AppNavigator.h"

namespace vantelo {

class AppRouter;

// The shell's router as the actions below the screens see it. The router
// applies every navigation at once, so nothing is ever pending.
class RouterNavigator : public AppNavigator {
public:
    explicit RouterNavigator(AppRouter& router) : m_router(router) {}

    QString currentLocation() const override;
    bool canPop() const override;
    void pop() override;
    void go(const QString& location) override;
    // `arguments` go to the page as the navigation's extra object.
    void push(const QString& location, const QVariantMap& arguments = {}) override;
    QCoro::Task<> settled() override;

private:
    AppRouter& m_router;
};

} // namespace vantelo
