#pragma once

#include "ui/tools/ToolPageModel.h"
#include "core/async/Lifetime.h"
#include "model/records/Artist.h"
#include "model/records/Song.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The unorganised-song tool of one artist ("unorganized_detail"): the songs
// whose files lie at a folder depth other than the artist's usual one, read
// once when the page opens.
//
// QML: set `services`, `router` and `query` (the artist's columns); rows have
// `heading`, `created`, `path` and `hasPath`; call `copyPath`, `play` and
// `openDetails` with a row.
class UnorganizedSongsModel : public vantelo::ToolPageModel {
    Q_OBJECT
    QML_ELEMENT
public:
    enum Role { HeadingRole = Qt::UserRole + 1, CreatedRole, PathRole, HasPathRole };

    explicit UnorganizedSongsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;


    bool loaded() const override { return m_loaded; }
    const QList<SongEntity>& songs() const { return m_songs; }

    Q_INVOKABLE void copyPath(int row) const;
    Q_INVOKABLE void play(int row) const;
    Q_INVOKABLE void openDetails(int row) const;

private:
    void start() override;
    void restart() override;
    QCoro::Task<> load(Artist artist);
    const SongEntity* songAt(int row) const;

    bool m_started = false;
    bool m_loaded = false;
    // Counts the restarts: a load of an earlier artist is dropped.
    quint64 m_generation = 0;
    QList<SongEntity> m_songs;
    Lifetime m_lifetime;
};

} // namespace vantelo
