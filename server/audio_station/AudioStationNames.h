#pragma once

#include "model/records/Album.h"
#include "model/records/Artist.h"
#include "model/records/Song.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace vantelo {

// The names behind the album and artist ids of a station. Those ids are
// digests of the names (the station has no ids of its own), but the station
// filters by name: the client notes every name it reads so an id can be
// turned back into the name it stands for.
class AudioStationNames {
public:
    void note(const QList<Song>& songs);
    void note(const QList<Album>& albums);
    void note(const QList<Artist>& artists);

    std::optional<QString> albumName(const QString& albumId) const;
    std::optional<QString> artistName(const QString& artistId) const;

private:
    QHash<QString, QString> m_albums;  // id -> name
    QHash<QString, QString> m_artists; // id -> name
};

} // namespace vantelo
