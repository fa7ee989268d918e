/*
 * Checks what QML reads from the AppServices singleton, depending on what is installed on its
 * engine. The tests load the same small reader item, whose properties bind to the services, and
 * inspect those properties from C++. Between them they cover a bare engine, two engines side by
 * side, a holder made on demand and a service that dies before its engine.
 */
#include "app/startup/StateHolderRegistry.h"
#include "core/bus/AppEventBus.h"
#include "core/shell/TvMode.h"
#include "core/shell/WindowModeBloc.h"
#include "ui/root/AppServices.h"
#include "ui/root/QmlTypes.h"
#include "ui/router/AppRouter.h"

#include "FakeWindowManager.h"
#include "QmlScreen.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>
#include <memory>

using namespace vantelo;

namespace {

// A frame that reads the singleton the way the pages do.
constexpr const char* kReader = R"(import QtQuick
import Vantelo
Item {
    readonly property bool hasRouter: AppServices.router !== null
    readonly property bool hasShell: AppServices.pageShell !== null
    readonly property var holders: AppServices.stateHolders
    readonly property var homeData: AppServices.homeData
    readonly property var covers: AppServices.coverServices
    function windowMode() { return AppServices.windowMode }
})";

} // namespace

TEST(AppServicesTest, AnEngineWithoutTheApplicationReadsNullEverywhereWithoutErrors)
{
    // The types and the import path must be in place before the component is compiled, or its
    // import of Vantelo fails.
    registerQmlTypes();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QList<QQmlError> warnings;
    // Errors inside bindings do not make create() fail; they only arrive through this signal, so
    // it is connected before the item exists.
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& more) { warnings << more; });
    QQmlComponent component(&engine);
    component.setData(kReader, QUrl(QStringLiteral("qrc:/Vantelo/test/Reader.qml")));
    std::unique_ptr<QObject> reader(component.create());
    ASSERT_NE(reader, nullptr) << component.errorString().toStdString();
    EXPECT_FALSE(reader->property("hasRouter").toBool());
    EXPECT_FALSE(reader->property("hasShell").toBool());
    EXPECT_TRUE(reader->property("holders").isNull());
    EXPECT_TRUE(reader->property("homeData").isNull());
    EXPECT_TRUE(reader->property("covers").isNull());
    QVariant windowMode;
    QMetaObject::invokeMethod(reader.get(), "windowMode", Q_RETURN_ARG(QVariant, windowMode));
    EXPECT_TRUE(windowMode.isNull());
    // gtest evaluates the streamed message only on failure, so first() is not called on an empty
    // list.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.first().toString().toStdString();
}

TEST(AppServicesTest, EachEngineShowsTheInstanceInstalledOnIt)
{
    test::QmlScreen first;
    test::QmlScreen second;
    ASSERT_TRUE(first.loadData(kReader)) << first.errors().toStdString();
    ASSERT_TRUE(second.loadData(kReader)) << second.errors().toStdString();
    EXPECT_TRUE(first.root()->property("hasRouter").toBool());
    StateHolderRegistry holders;
    // Set after the page has loaded, so the value can only arrive if the binding is evaluated
    // again.
    second.services().setStateHolders(&holders);
    EXPECT_EQ(qvariant_cast<QObject*>(second.root()->property("holders")), &holders) << "a later service reaches bindings";
    EXPECT_TRUE(first.root()->property("holders").isNull()) << "the other engine keeps its own";
}

TEST(AppServicesTest, AHolderIsMadeOnTheFirstReadOfItsProperty)
{
    test::FakeWindowManager window;
    WindowModeBloc windowMode{window, QSizeF(1000, 600), [](double, double) {}, QStringLiteral("Vantelo")};
    StateHolderRegistry holders;
    // Registers a factory and does not run it yet. It hands out the test's own object, which is
    // declared before the registry and so outlives it.
    holders.provideShared<WindowModeBloc>([&] { return &windowMode; });
    test::QmlScreen screen;
    screen.services().setStateHolders(&holders);
    ASSERT_TRUE(screen.loadData(kReader)) << screen.errors().toStdString();
    // The reader wraps windowMode in a function, while homeData is a bound property. Loading
    // therefore evaluates homeData but leaves windowMode unread until the call below.
    EXPECT_FALSE(holders.isCreated<WindowModeBloc>()) << "loading a page that could read it makes none";
    EXPECT_TRUE(screen.root()->property("homeData").isNull()) << "a holder the context does not provide";
    QVariant read;
    QMetaObject::invokeMethod(screen.root(), "windowMode", Q_RETURN_ARG(QVariant, read));
    EXPECT_EQ(qvariant_cast<QObject*>(read), &windowMode);
    EXPECT_TRUE(holders.isCreated<WindowModeBloc>());
}

TEST(AppServicesTest, AServiceDestroyedBeforeTheEngineReadsNull)
{
    test::QmlScreen screen;
    // Held by pointer so that it can be destroyed while the screen is still alive; it is built on
    // the screen's own bus and TV mode.
    auto router = std::make_unique<AppRouter>(screen.bus(), screen.tvMode());
    screen.services().setRouter(router.get());
    ASSERT_TRUE(screen.loadData(kReader)) << screen.errors().toStdString();
    // Without this check, the false read after the reset would prove nothing.
    ASSERT_TRUE(screen.root()->property("hasRouter").toBool());
    router.reset();
    // Nobody calls setRouter() again: the router's destruction alone must update the binding and
    // clear the C++ getter.
    EXPECT_FALSE(screen.root()->property("hasRouter").toBool());
    EXPECT_EQ(screen.services().router(), nullptr);
}
