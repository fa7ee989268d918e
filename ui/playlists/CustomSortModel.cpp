/*
 * Offers an editable copy of the home data's playlists as a flat list model. load takes the copy,
 * onReorder moves rows in memory only and can run many times in one drag, and onReorderDone
 * numbers the rows, hands them to the home data and stores them. Setting the home data does not
 * fill the rows, so load has to be called afterwards. Rows are named by rowId because their
 * indexes shift while a drag is under way.
 */
#include "ui/playlists/CustomSortModel.h"

#include "core/async/StartLogged.h"
#include "core/text/Message.h"
#include "core/text/ToastCenter.h"
#include "library/home/HomeDataBloc.h"
#include "store/db/PlaylistQueries.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include <QDebug>
#include <algorithm>
#include <optional>

namespace vantelo {

namespace {

const Message kTitle{"customSortTitle", "自定义排序", "自定義排序", "Orden personalizado", "Custom Sorting"};
const Message kTips{"customSortTips", "提示", "提示", "Consejos", "Tips"};
const Message kLocalOnly{"customSortLocalOnly", "此操作仅在本地生效", "此操作僅在本地生效", "Solo aplica localmente",
                         "This operation only takes effect locally"};

} // namespace

SongsPageServices* CustomSortModel::services() const { return m_services; }
QObject* CustomSortModel::homeData() const { return m_homeData; }

void CustomSortModel::setServices(SongsPageServices* services)
{
    m_services = services;
    emit servicesChanged();
}

void CustomSortModel::setHomeData(QObject* homeData)
{
    // An object of another type becomes null here, and load then gives an empty list.
    m_homeData = qobject_cast<HomeDataBloc*>(homeData);
    emit servicesChanged();
}

int CustomSortModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_items.size()); }

QVariant CustomSortModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PlaylistEntity& playlist = m_items.at(index.row());
    switch (role) {
    case KeyRole:
        return playlist.rowId;
    case NameRole:
    case Qt::DisplayRole:
        return playlist.name;
    default:
        return {};
    }
}

QHash<int, QByteArray> CustomSortModel::roleNames() const
{
    return {{KeyRole, "itemKey"}, {NameRole, "name"}};
}

void CustomSortModel::load()
{
    beginResetModel();
    m_items = m_homeData ? m_homeData->state().playlists : QList<PlaylistEntity>();
    endResetModel();
}

int CustomSortModel::rowOf(const QString& key) const
{
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        if (m_items.at(row).rowId == key)
            return int(row);
    }
    return -1;
}

bool CustomSortModel::onReorder(const QString& draggedKey, const QString& targetKey)
{
    const int from = rowOf(draggedKey);
    const int to = rowOf(targetKey);
    if (from < 0 || to < 0)
        return false;
    qDebug().noquote() << QStringLiteral("Reordering ") + draggedKey + QStringLiteral(" -> ") + targetKey;
    // A row dropped on itself counts as success but moves nothing: beginMoveRows refuses such a
    // move, and endMoveRows must not follow a refusal.
    if (from != to) {
        // Moving down, the model's destination is the row after the target.
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        // QList::move takes the final index, unlike the call above. Dragging A onto C in A B C D
        // passes 3 there and 2 here and gives B C A D.
        m_items.move(from, to);
        endMoveRows();
    }
    return true;
}

void CustomSortModel::onReorderDone(const QString& draggedKey)
{
    startLogged(onReorderDoneTask(draggedKey), "onReorderDone");
}

QCoro::Task<> CustomSortModel::onReorderDoneTask(QString draggedKey)
{
    // The key serves only the log line; an unknown one still stores the order.
    const int dragged = rowOf(draggedKey);
    if (dragged >= 0)
        qDebug().noquote() << QStringLiteral("Reordering finished for ") + m_items.at(dragged).name;
    QList<LocalPlaylistOrder> orders;
    orders.reserve(m_items.size());
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        PlaylistEntity& playlist = m_items[row];
        // A playlist that already has a local order keeps its other values and gets a new index
        // only; one without starts from its rowId.
        LocalPlaylistOrder order = playlist.localOrder.value_or(LocalPlaylistOrder{playlist.rowId, 0});
        order.orderIndex = row + 1;
        playlist.localOrder = order;
        orders.append(order);
    }
    // The sidebar follows at once; the rows are written meanwhile.
    std::optional<QCoro::Task<>> saving;
    // A QCoro task starts running when it is created, so the write is already under way when the
    // home data is told below. Awaiting it here instead would hold the sidebar back.
    if (m_services)
        saving.emplace(PlaylistQueries(m_services->database()).saveLocalPlaylistOrder(orders));
    if (m_homeData)
        m_homeData->add(ReorderPlaylistsEvent{m_items});
    if (saving)
        co_await m_lifetime.guarded(std::move(*saving));
}

int CustomSortModel::moveBy(int row, int step)
{
    if (row < 0 || row >= m_items.size())
        return row;
    // The target stops at the ends of the list: a step of -3 from row 1 gives row 0. From row 0 it
    // gives row 0 again, and nothing is moved or stored.
    const int target = std::clamp(row + step, 0, int(m_items.size()) - 1);
    if (target == row)
        return row;
    // Copied before the move, because afterwards this index holds another playlist.
    const QString key = m_items.at(row).rowId;
    onReorder(key, m_items.at(target).rowId);
    onReorderDone(key);
    return target;
}

void CustomSortModel::showTips() const { ToastCenter::instance().showToast(ToastKind::info, kLocalOnly.text()); }

} // namespace vantelo
