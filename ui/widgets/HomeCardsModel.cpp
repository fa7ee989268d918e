#include "ui/widgets/HomeCardsModel.h"

#include <algorithm>

namespace vantelo {

int HomeCardsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    const int all = int(m_cards.size());
    return m_limit < 0 ? all : std::min(all, m_limit);
}

QVariant HomeCardsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HomeCard& card = m_cards.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return card.title;
    case SubtitleRole:
        return card.subtitle;
    case SongCountRole:
        return card.songCount;
    case CoverRole:
        return card.cover;
    default:
        return {};
    }
}

QHash<int, QByteArray> HomeCardsModel::roleNames() const
{
    return {{TitleRole, "title"}, {SubtitleRole, "subtitle"}, {SongCountRole, "songCount"}, {CoverRole, "cover"}};
}

void HomeCardsModel::reset(const std::function<void()>& change)
{
    const int before = rowCount();
    beginResetModel();
    change();
    endResetModel();
    if (rowCount() != before)
        emit countChanged();
}

void HomeCardsModel::setCards(QList<HomeCard> cards)
{
    if (cards == m_cards)
        return;
    // A refresh brings new cards for rows the views already show: those rows
    // are changed in place, so the views keep their delegates instead of
    // building them all again on the UI thread; only the difference in
    // count is inserted or removed.
    const int before = rowCount();
    const int all = int(cards.size());
    const int after = m_limit < 0 ? all : std::min(all, m_limit);
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_cards = std::move(cards);
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_cards = std::move(cards);
        endInsertRows();
    } else {
        m_cards = std::move(cards);
    }
    if (const int kept = std::min(before, after); kept > 0)
        emit dataChanged(index(0), index(kept - 1));
    if (after != before)
        emit countChanged();
}

void HomeCardsModel::setLimit(int limit)
{
    if (limit == m_limit)
        return;
    reset([&] { m_limit = limit; });
}

} // namespace vantelo
