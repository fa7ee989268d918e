#pragma once

#include "library/songs/DeleteSongFiles.h"
#include "model/records/Song.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class AppEventBus;
class LibraryDatabase;
class PlayerController;
class ServerRegistry;

// What the delete-local-files dialog shows and does for its songs: the
// question (the title of one song, the count of several), the "Also delete
// from server" box when any of them may be deleted there, and the deletion
// on confirm (`player`, none while nothing plays, reads its current song
// again when that song's files went).
class DeleteLocalFilesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the song menu that opens the dialog")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString confirmLabel READ confirmLabel CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    // Empty: no checkbox.
    Q_PROPERTY(QString checkboxLabel READ checkboxLabel CONSTANT)
public:
    DeleteLocalFilesModel(const ServerRegistry& servers, LibraryDatabase& database, QList<SongEntity> songs,
                          SongFileFolders folders, AppEventBus& bus, PlayerController* player,
                          QObject* parent = nullptr);

    QString title() const;
    QString message() const;
    QString confirmLabel() const;
    QString cancelLabel() const;
    QString checkboxLabel() const;

    // Starts the deletion; it runs on after the dialog has closed.
    Q_INVOKABLE void confirm(bool alsoDeleteFromServer);

private:
    const ServerRegistry& m_servers;
    LibraryDatabase& m_database;
    QList<SongEntity> m_songs;
    SongFileFolders m_folders;
    AppEventBus& m_bus;
    PlayerController* m_player;
};

} // namespace vantelo
