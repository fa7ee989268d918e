#pragma once

#include "ui/songs/SongsPageModel.h"

#include <QtQml/qqmlregistration.h>

namespace vantelo {

// One artist's songs, for the artist page: the list "artist_song" of the
// artist's id. Its play mode lives in the "artistSong" slot of the play-mode
// settings although the list has no play source tag.
class ArtistSongListModel : public vantelo::SongsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString artistId READ artistId WRITE setArtistId NOTIFY artistIdChanged)
public:
    using SongsPageModel::SongsPageModel;

    QString artistId() const { return m_artistId; }
    void setArtistId(const QString& id);

    // "Play All" or "Shuffle Play": the mode is stored first, then the list plays from its start.
    Q_INVOKABLE void playArtistSongs(bool shuffle);

signals:
    void artistIdChanged();

protected:
    PlayMode rememberedPlayMode() const override;
    void choosePlayMode(PlayMode mode) override;

private:
    QString m_artistId;
};

} // namespace vantelo
