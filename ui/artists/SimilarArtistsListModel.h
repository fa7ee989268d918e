#pragma once

#include "core/async/Lifetime.h"
#include "ui/artists/ArtistTabModel.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class SimilarArtistsModel;

// The "Similar" tab of the artist page: the artists the server names as
// similar, loaded when the tab is first shown (`load`). A failed load keeps
// the rows, sets `failed` and may be run again. A tap opens the artist's
// page over this one. Roles: "name", "letter" (the upper-case first pinyin
// letter of the name, shown while there is no picture), "cover".
class SimilarArtistsListModel : public vantelo::ArtistTabModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
public:
    enum Role { NameRole = Qt::UserRole + 1, LetterRole, CoverRole };

    using ArtistTabModel::ArtistTabModel;

    bool loading() const;
    bool failed() const { return m_failed; }
    int count() const { return rowCount(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void load();
    Q_INVOKABLE void open(int row);

signals:
    void stateChanged();

private:
    QCoro::Task<> loadSimilar();

    SimilarArtistsModel* m_similar = nullptr;  // made by the first load
    bool m_failed = false;
    Lifetime m_lifetime;
};

} // namespace vantelo
