#pragma once

#include <QAbstractListModel>
#include <functional>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// One card of a home row or one tile of the recommendation grid, its texts
// ready to show.
struct HomeCard {
    QString title;
    QString subtitle;
    int songCount = 0; // albums only
    QVariant cover;
    bool operator==(const HomeCard&) const = default;
};

// The cards of one home section. `limit` (negative: none) caps the rows
// shown, so the recommendation grid shows its first columns × 3 songs.
class HomeCardsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home view model")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, SongCountRole, CoverRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setCards(QList<HomeCard> cards);
    void setLimit(int limit);
    const QList<HomeCard>& cards() const { return m_cards; }

signals:
    void countChanged();

private:
    void reset(const std::function<void()>& change);

    QList<HomeCard> m_cards;
    int m_limit = -1;
};

} // namespace vantelo
