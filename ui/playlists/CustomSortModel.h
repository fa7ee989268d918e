#pragma once

#include "core/async/Lifetime.h"
#include "store/db/PlaylistEntity.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class HomeDataBloc;

// The rows of the playlist order page (route "playlistsReorder"): the
// sidebar's playlists as the home data holds them, moved by dragging or with
// the keyboard. The order lives on this device only: when a move ends, every
// playlist gets its place (1 for the first) in the local order table, written
// in one transaction, and the home data takes the new order at once; the
// server is never told.
// QML: `CustomSortModel { services; homeData }`.
class CustomSortModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::SongsPageServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QObject* homeData READ homeData WRITE setHomeData NOTIFY servicesChanged)
public:
    enum Role { KeyRole = Qt::UserRole + 1, NameRole };

    using QAbstractListModel::QAbstractListModel;

    SongsPageServices* services() const;
    void setServices(SongsPageServices* services);
    QObject* homeData() const;
    void setHomeData(QObject* homeData);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Takes the home data's playlists, in its order.
    Q_INVOKABLE void load();
    // Moves the dragged row to the place of the row keyed `targetKey`; false
    // when either key names no row.
    Q_INVOKABLE bool onReorder(const QString& draggedKey, const QString& targetKey);
    // The drag ended: stores the whole order and hands it to the home data.
    Q_INVOKABLE void onReorderDone(const QString& draggedKey);
    // Completes when the order is stored.
    QCoro::Task<> onReorderDoneTask(QString draggedKey);
    // The keyboard's move: the row by `step` places (a whole move, stored).
    // Returns the row's new index, or `row` when it cannot move.
    Q_INVOKABLE int moveBy(int row, int step);
    // "This operation only takes effect locally", as an information toast.
    Q_INVOKABLE void showTips() const;

    const QList<PlaylistEntity>& playlists() const { return m_items; }

signals:
    void servicesChanged();

private:
    int rowOf(const QString& key) const;

    QPointer<SongsPageServices> m_services;
    QPointer<HomeDataBloc> m_homeData;
    QList<PlaylistEntity> m_items;
    Lifetime m_lifetime;
};

} // namespace vantelo
