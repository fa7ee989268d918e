#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// One horizontal row of cover cards on the genre page (its artists or its
// albums). Roles: "title", "subtitle", "cover" (a cover request for the
// cover image, or nothing).
class GenreCardsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the genre page")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    struct Card {
        QString title;
        QString subtitle;
        QVariant cover;
    };
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, CoverRole };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(m_cards.size()); }
    void setCards(QList<Card> cards);
    const QList<Card>& cards() const { return m_cards; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Card> m_cards;
};

} // namespace vantelo
