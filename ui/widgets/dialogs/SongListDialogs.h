#pragma once

#include "model/records/Song.h"

#include <QCoroTask>
#include <QStringList>

namespace vantelo {

// The dialogs the song-list actions open in the shell's panel (a scripted
// fake in tests). Each completes when its dialog has closed.
class SongListDialogs {
public:
    virtual ~SongListDialogs() = default;
    // The shared warning confirmation, centred: true only for the confirm button.
    virtual QCoro::Task<bool> confirmWarning(QString title, QString message, QString confirmLabel,
                                             QString cancelLabel) = 0;
    // The add-to-playlist dialog for these songs.
    virtual QCoro::Task<> addToPlaylist(QStringList songIds) = 0;
    // The delete-local-files dialog for these songs, centred.
    virtual QCoro::Task<> deleteLocalFiles(QList<SongEntity> songs) = 0;
    // The download settings dialog for these songs, centred.
    virtual QCoro::Task<> downloadSongs(QList<SongEntity> songs) = 0;
};

} // namespace vantelo
