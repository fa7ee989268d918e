#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariantMap>

namespace vantelo {

// What actions below the screens need of the router: where the user is, going
// back, and opening a location. The router of the shell implements it.
class AppNavigator {
public:
    virtual ~AppNavigator() = default;

    // The current location ("/", "/search", …).
    virtual QString currentLocation() const = 0;
    virtual bool canPop() const = 0;
    virtual void pop() = 0;
    // Replaces the current location.
    virtual void go(const QString& location) = 0;
    // Opens `location` on top of the current page; `arguments` are the page's
    // query parameters or list arguments.
    virtual void push(const QString& location, const QVariantMap& arguments = {}) = 0;
    // Completes once the shell's pending navigation step has run.
    virtual QCoro::Task<> settled() = 0;
};

} // namespace vantelo
