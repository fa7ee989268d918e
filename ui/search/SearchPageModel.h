#pragma once

#include "ui/search/SearchSession.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The search page of the routes "search" and "searchKeyword": the route's
// keyword (its "keyword" path parameter, already decoded) is the page's title
// and its first search, run once the page is shown.
//
// QML: `SearchPageModel { services: AppServices.songsPageServices; route: page.route }`.
class SearchPageModel : public vantelo::SearchSession {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap route READ route WRITE setRoute NOTIFY routeChanged)
    // The keyword the page was opened with (empty on "search").
    Q_PROPERTY(QString titleKeyword READ titleKeyword NOTIFY routeChanged)
public:
    explicit SearchPageModel(QObject* parent = nullptr);

    QVariantMap route() const { return m_route; }
    void setRoute(const QVariantMap& route);
    QString titleKeyword() const { return m_titleKeyword; }

    // The page is shown: its keyword is searched (none: the history shows).
    Q_INVOKABLE void pageShown();
    // The title's keyword to the clipboard.
    Q_INVOKABLE void copyTitleKeyword() const;

signals:
    void routeChanged();

private:
    QVariantMap m_route;
    QString m_titleKeyword;
};

} // namespace vantelo
