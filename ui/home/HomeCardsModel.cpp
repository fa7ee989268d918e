/*
 * Holds a row of home cards for QML and shows at most m_limit of them, or all when the limit is
 * negative. setCards and setLimit skip equal values and otherwise go through reset, which wraps
 * the change in a model reset.
 */
#include "ui/home/HomeCardsModel.h"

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
    // The check goes by rowCount, so cards cut off by the limit cannot be read either.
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
    // Visible rows are compared, not stored cards: going from 12 to 15 cards under a limit of 9
    // resets the model but emits no countChanged.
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
    reset([&] { m_cards = std::move(cards); });
}

void HomeCardsModel::setLimit(int limit)
{
    if (limit == m_limit)
        return;
    reset([&] { m_limit = limit; });
}

} // namespace vantelo
