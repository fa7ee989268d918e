/*
 * Holds one list of cards for QML and replaces it as a whole, with a model reset around the swap
 * and countChanged after it.
 */
#include "ui/genres/GenreCardsModel.h"

namespace vantelo {

void GenreCardsModel::setCards(QList<Card> cards)
{
    beginResetModel();
    m_cards = std::move(cards);
    endResetModel();
    emit countChanged();
}

// A flat list: a valid parent is a card, and cards have no children, so the count is given for the
// root only.
int GenreCardsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant GenreCardsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Card& card = m_cards.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return card.title;
    case SubtitleRole: return card.subtitle;
    case CoverRole: return card.cover;
    default: return {};
    }
}

QHash<int, QByteArray> GenreCardsModel::roleNames() const
{
    return {{TitleRole, "title"}, {SubtitleRole, "subtitle"}, {CoverRole, "cover"}};
}

} // namespace vantelo
