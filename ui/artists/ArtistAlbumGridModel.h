#pragma once

#include "core/async/Lifetime.h"
#include "model/records/Album.h"
#include "ui/artists/ArtistTabModel.h"

#include <QCoroTask>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The albums tab of the artist page: every album of one artist, later years
// first, loaded once when `artistId` and `services` are both set. A tap opens
// the album's song list. Roles: "title", "subtitle" (the year, else
// "Unknown"), "songCount", "cover".
class ArtistAlbumGridModel : public vantelo::ArtistTabModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, SongCountRole, CoverRole };

    using ArtistTabModel::ArtistTabModel;

    bool loading() const { return m_loading; }
    int count() const { return int(m_albums.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The grid's "columns" and "tileWidth" for a body `width` wide; `tv` for
    // the television measures.
    Q_INVOKABLE static QVariantMap metrics(double width, bool tv);
    Q_INVOKABLE void open(int row);

    QCoro::Task<> loadArtistAlbums();

signals:
    void loadingChanged();
    void countChanged();

protected:
    void inputsSet() override;

private:
    QList<AlbumEntity> m_albums;
    bool m_loading = false;
    bool m_started = false;
    Lifetime m_lifetime;
};

} // namespace vantelo
