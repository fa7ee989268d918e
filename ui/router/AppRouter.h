#pragma once

#include "ui/router/AppRouteObserver.h"
#include "ui/router/RouteMatch.h"

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <vector>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class TvMode;

// One page on the stack: the matched route, the extra object handed over with
// the navigation call and the key its page state is kept under.
struct RouteEntry {
    RouteMatch match;
    QVariant extra;
    QString pageKey;

    RouteSettings settings() const;
};

// The one router of the application over the route table. Screens navigate
// only through it: by location (go, push, replace) or by route name
// (pushNamed), and close pages with pop. The QML StackView of the shell
// (RouterView) shows `pages`; every change goes to AppRouteObserver.
//
// QML: `router.push("/songs?type=suggest")`, `router.pop()`.
class AppRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the root view")
    // Each page as a map: "key", "name", "location", "page" (file of the
    // module), "title", "keepAlive", "pathParameters", "queryParameters", "extra".
    Q_PROPERTY(QVariantList pages READ pages NOTIFY pagesChanged)
    Q_PROPERTY(QString currentLocation READ currentLocation NOTIFY pagesChanged)
    Q_PROPERTY(QString currentName READ currentName NOTIFY pagesChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
public:
    enum Transition { Immediate, Animated };
    Q_ENUM(Transition)

    // Every change of the stack is announced on `bus`. "/" shows the
    // television main frame while `tvMode` is on; a router without one
    // shows the desktop pages.
    explicit AppRouter(AppEventBus& bus, QObject* parent = nullptr);
    AppRouter(AppEventBus& bus, const TvMode& tvMode, QObject* parent = nullptr);
    AppEventBus& bus() const { return m_bus; }

    // Replaces the stack with the pages the location selects ("/" below
    // each child of "/"). False for a location no route has.
    Q_INVOKABLE bool go(const QString& location, const QVariant& extra = {});
    Q_INVOKABLE bool push(const QString& location, const QVariant& extra = {});
    Q_INVOKABLE bool pushNamed(const QString& name, const QVariantMap& pathParameters = {},
                               const QVariantMap& queryParameters = {}, const QVariant& extra = {});
    Q_INVOKABLE bool replace(const QString& location, const QVariant& extra = {});
    // Opens a web link: inside the application on a television (the URL
    // viewer page), outside it elsewhere (`openExternalLink`).
    Q_INVOKABLE void openLink(const QString& link);
    // The same for an address the application built (`openExternalAddress`).
    void openAddress(const QUrl& url);
    // Fails with "There is nothing to pop" when only one page is left.
    Q_INVOKABLE bool pop();
    Q_INVOKABLE bool canPop() const { return m_stack.size() > 1; }

    // The route `name` shows a panel over the window rather than a page:
    // navigating to it runs `open` and leaves the stack as it is, unless
    // `open` answers false (the route's page is then stacked as usual).
    void setPanelRoute(const QString& name, std::function<bool()> open);

    // The page `location` would show, described as in `pages`, without going
    // there: for a page shown inside another (the television tabs). Empty
    // for a location no route has.
    Q_INVOKABLE QVariantMap pageOf(const QString& location) const;

    const std::vector<RouteEntry>& stack() const { return m_stack; }
    QVariantList pages() const;
    QString currentLocation() const;
    QString currentName() const;
    QString lastError() const { return m_lastError; }

signals:
    // After every change; `transition` tells how the top page comes in.
    void pagesChanged(int transition);
    void lastErrorChanged();

private:
    bool tvLayout() const;
    std::optional<RouteEntry> entryFor(const QString& location, const QVariant& extra);
    QVariantMap describe(const RouteEntry& entry) const;
    void fail(const QString& error);
    bool opensPanel(const RouteEntry& entry) const;
    void commit(std::vector<RouteEntry> stack, Transition transition);

    std::vector<RouteEntry> m_stack;
    AppEventBus& m_bus;
    const TvMode* m_tvMode = nullptr;
    AppRouteObserver m_observer;
    QString m_lastError;
    QString m_panelRoute;
    std::function<bool()> m_openPanel;
};

} // namespace vantelo
