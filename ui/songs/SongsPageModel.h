#pragma once

#include "core/async/Lifetime.h"

#include <QObject>
#include <QVariantMap>

namespace vantelo {

class SongListPageController;
class SongsPageServices;

// The "songs" page: builds the list's controller from the route's query once
// both the query and the services are known, and turns the page's gestures
// into the list's actions.
class SongsPageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QVariantMap query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QObject* controller READ controllerObject NOTIFY controllerChanged)
    Q_PROPERTY(QObject* list READ listObject NOTIFY controllerChanged)
    Q_PROPERTY(QString playAllText READ playAllText NOTIFY totalChanged)
public:
    explicit SongsPageModel(QObject* parent = nullptr);
    ~SongsPageModel() override;

    QObject* services() const;
    void setServices(QObject* services);
    QVariantMap query() const { return m_query; }
    void setQuery(const QVariantMap& query);
    SongListPageController* controller() const { return m_controller; }
    QObject* controllerObject() const;
    QObject* listObject() const;
    // "Play All (Total N)".
    QString playAllText() const;

    // In multi-select mode a tap toggles the row's selection; otherwise it plays.
    Q_INVOKABLE void tapRow(int row);
    Q_INVOKABLE void playAll();
    Q_INVOKABLE void setSearchFocused(bool focused);

signals:
    void servicesChanged();
    void queryChanged();
    void controllerChanged();
    void totalChanged();

private:
    void build();

    SongsPageServices* m_services = nullptr;
    QVariantMap m_query;
    SongListPageController* m_controller = nullptr;
    Lifetime m_lifetime;
};

} // namespace vantelo
