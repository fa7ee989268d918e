/*
 * Builds the QML engine, fills it with what the screens need and loads the root window from it.
 */
#include "ui/shell/QmlRootView.h"

#include "app/context/AppContext.h"
#include "app/startup/StateHolderRegistry.h"
#include "ui/shell/QmlTypes.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>

namespace vantelo {

QmlRootView::QmlRootView() = default;
// Defined here because deleting the engine needs its complete type.
QmlRootView::~QmlRootView() = default;

QQuickWindow* QmlRootView::load(AppContext& context)
{
    // Types, singletons and the context property come before load(), which already evaluates
    // bindings that use them.
    registerQmlTypes();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    setQmlSingletons(*m_engine, context.sharedUiState());
    m_engine->rootContext()->setContextProperty(QStringLiteral("stateHolders"), &context.stateHolders());
    m_engine->load(QUrl(QStringLiteral("qrc:/Vantelo/ui/shell/Main.qml")));
    const QList<QObject*> roots = m_engine->rootObjects();
    // Null when loading failed or the first root is not a window.
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
}

RootViewFactory qmlRootViewFactory()
{
    return [] { return std::make_unique<QmlRootView>(); };
}

} // namespace vantelo
