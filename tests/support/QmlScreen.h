#pragma once

#include "core/shell/SharedUiState.h"
#include "core/shell/TvMode.h"
#include "core/bus/AppEventBus.h"
#include "ui/router/AppRouter.h"
#include "ui/root/AppServices.h"
#include "ui/root/PageShell.h"

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>
#include <memory>

namespace vantelo::test {

// One screen of the module "Vantelo" shown offscreen in a window of its own,
// as the application would show it: the module's singletons and image
// providers in place. Items are found by objectName anywhere in the visual
// tree (delegates included); input goes through QTest on the window.
//
//   QmlScreen screen;
//   ASSERT_TRUE(screen.load("ui/shell/UrlViewerPage.qml", {{"url", "https://a"}})) << screen.errors();
//   screen.click(screen.item("urlChip"));
class QmlScreen {
public:
    explicit QmlScreen(QSize size = QSize(1000, 600));
    // The screens' router hands the pages `bus` (the test's, shared with the
    // player and the operations under test) instead of a bus of its own.
    explicit QmlScreen(AppEventBus& bus, QSize size = QSize(1000, 600));
    ~QmlScreen();
    QmlScreen(const QmlScreen&) = delete;
    QmlScreen& operator=(const QmlScreen&) = delete;

    // A file of the module by its path in the tree, with initial properties
    // (view models included), sized to the window.
    bool load(const QString& modulePath, const QVariantMap& properties = {});
    // QML text that imports the module (for a widget inside a test frame).
    bool loadData(const QByteArray& qml, const QVariantMap& properties = {});
    QString errors() const { return m_errors; }

    QQuickItem* root() const { return m_root; }
    // The first item named `objectName`, optionally with that "text"; null when none.
    QQuickItem* item(const QString& objectName, const QString& text = {}) const;
    QList<QQuickItem*> items(const QString& objectName) const;
    // The visible texts of every item named `objectName`, in tree order.
    QStringList texts(const QString& objectName) const;

    void resize(QSize size);
    // A left click in the middle of `target`; false when it is null or hidden.
    bool click(QQuickItem* target);
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString& text);
    // Runs the event loop until the scene is drawn again.
    QImage grab();

    QQmlEngine& engine() { return m_engine; }
    QQuickWindow& window() { return m_window; }
    SharedUiState& sharedUiState() { return m_sharedUiState; }
    // The screens' TV mode (`Tv.active`, and the router's "/" page); off at first.
    TvMode& tvMode() { return m_tvMode; }
    // The screens' `AppServices.router`, and the bus it hands the pages.
    AppRouter& router() { return m_router; }
    AppEventBus& bus() { return m_bus; }
    // The shell's state holders, `AppServices.pageShell`.
    PageShell& pageShell() { return m_pageShell; }
    // The screens' `AppServices`: the router and the page shell above; a
    // test hands it the services and holders its screen needs.
    AppServices& services() { return m_services; }

private:
    void setUp(QSize size);
    bool finish(class QQmlComponent& component, const QVariantMap& properties);

    // The screens' bus (the router's), first in so it outlives what listens on it.
    std::unique_ptr<AppEventBus> m_ownBus;
    AppEventBus& m_bus;
    SharedUiState m_sharedUiState;
    TvMode m_tvMode;
    AppRouter m_router;
    PageShell m_pageShell{m_router};
    AppServices m_services{nullptr};
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QObject> m_object;
    QQuickItem* m_root = nullptr;
    QString m_errors;
};

} // namespace vantelo::test
