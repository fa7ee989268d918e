/*
 * Ties one AppServices instance to each engine through a dynamic property: install() writes the
 * pointer and create() reads it back. Holders read from the registry pass through lookUp() on
 * their way to QML.
 */
#include "ui/root/AppServices.h"

#include "core/logging/Log.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace vantelo {

namespace {

constexpr const char* kInstalledProperty = "vantelo.appServices";

} // namespace

AppServices::AppServices(QObject* parent) : QObject(parent) {}

AppServices::~AppServices() = default;

AppServices* AppServices::create(QQmlEngine* engine, QJSEngine*)
{
    // With nothing installed, property() returns an invalid QVariant; value() and qobject_cast
    // then both yield null, and an empty instance is made instead.
    if (auto* installed = qobject_cast<AppServices*>(engine->property(kInstalledProperty).value<QObject*>())) {
        QJSEngine::setObjectOwnership(installed, QJSEngine::CppOwnership);
        return installed;
    }
    return new AppServices(nullptr);
}

void AppServices::install(QQmlEngine& engine, AppServices& services)
{
    engine.setProperty(kInstalledProperty, QVariant::fromValue<QObject*>(&services));
}

QObject* AppServices::lookUp(QObject* found)
{
    // The registry owns its holders: QML's collector must never delete one it was handed.
    if (found)
        QJSEngine::setObjectOwnership(found, QJSEngine::CppOwnership);
    return found;
}

void AppServices::holderFailed(const std::exception& error)
{
    logError(QString::fromUtf8(error.what()));
}

} // namespace vantelo
