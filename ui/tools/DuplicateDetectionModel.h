#pragma once

#include "library/tools/DuplicateBloc.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVariantMap>
#include <memory>

namespace vantelo {

class AppRouter;
class SongsPageServices;

// The duplicate-song tool of one artist ("duplicate_detection"): one row per
// group of copies, largest first. A row opens the group's detail page and is
// marked visited from then on.
//
// QML: set `services`, `router` and `query` (the route's query parameters,
// the artist's columns); rows have `title`, `cover`, `badge` ("9+" above
// nine) and `visited`; call `open(row)`.
class DuplicateDetectionModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QObject* services READ servicesObject WRITE setServicesObject NOTIFY inputsChanged)
    Q_PROPERTY(QObject* router READ routerObject WRITE setRouterObject NOTIFY inputsChanged)
    Q_PROPERTY(QVariantMap query READ query WRITE setQuery NOTIFY inputsChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
public:
    enum Role { TitleRole = Qt::UserRole + 1, CoverRole, BadgeRole, VisitedRole };

    explicit DuplicateDetectionModel(QObject* parent = nullptr);
    ~DuplicateDetectionModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* servicesObject() const;
    void setServicesObject(QObject* services);
    QObject* routerObject() const;
    void setRouterObject(QObject* router);
    QVariantMap query() const { return m_query; }
    void setQuery(const QVariantMap& query);

    bool loaded() const { return m_bloc && m_bloc->state().updated; }
    int count() const { return rowCount(); }
    const DuplicateBloc* bloc() const { return m_bloc.get(); }

    // Marks group `row` visited and opens its detail page with its songs'
    // item ids and album lines.
    Q_INVOKABLE void open(int row);

signals:
    void inputsChanged();
    void changed();

private:
    void start();

    QPointer<SongsPageServices> m_services;
    QPointer<AppRouter> m_router;
    QVariantMap m_query;
    std::unique_ptr<DuplicateBloc> m_bloc;
};

// The badge of a group of `songs`: the count, "9+" above nine.
QString duplicateBadgeText(qsizetype songs);

} // namespace vantelo
